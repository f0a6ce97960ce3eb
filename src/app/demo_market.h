#pragma once

#include <QProcess>
#include <QString>
#include <optional>

namespace zorvik {

/// The local stand-in market server that `--demo` starts, so a new user sees
/// charts without reaching the live services. Stopped with the program.
class DemoMarket {
public:
    ~DemoMarket();
    /// Starts the server on a free loopback port; its base URL, or nothing
    /// (with the reason in *error) when it could not be started.
    std::optional<QString> start(QString* error);

private:
    QProcess m_process;
};

}  // namespace zorvik
