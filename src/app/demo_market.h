#pragma once

#include <QProcess>
#include <QString>
#include <optional>

namespace zorvik {

/// The local stand-in market server that `--demo` starts, so a new user sees
/// charts without reaching the live services. Stopped with the program, and
/// ends by itself when the program ends without stopping it (a kill or a
/// crash): it watches the pipe to its standard input, which closes then.
class DemoMarket {
public:
    ~DemoMarket();
    /// Starts the server on a free loopback port; its base URL, or nothing
    /// (with the reason in *error) when it could not be started. While a
    /// server started here runs, gives its URL and starts no other.
    std::optional<QString> start(QString* error);

    /// The server's process id; 0 while none runs.
    qint64 processId() const { return m_process.processId(); }

private:
    std::optional<QString> fail(QString* error, const QString& reason);
    void stop();

    QProcess m_process;
    QString m_baseUrl;
};

}  // namespace zorvik
