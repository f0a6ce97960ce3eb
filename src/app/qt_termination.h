#pragma once

#include <QObject>

class QSocketNotifier;

namespace zorvik {

/// Turns SIGTERM, SIGINT and SIGHUP into the Qt signal requested(), delivered
/// by the GUI thread's event loop, so the program can close its main window
/// (which saves the watchlist) instead of dying mid-way. The handler only
/// writes the signal number to a socket pair, which is async-signal-safe; a
/// QSocketNotifier reads it. Each handler runs once: a second signal of the
/// same kind takes the default action and ends the program at once.
/// A signal that arrives before the event loop runs is kept until it does.
/// Only one instance may exist at a time.
class QtTermination final : public QObject {
    Q_OBJECT
public:
    /// Installs the handlers. Without a socket pair nothing is installed and
    /// the signals keep their default actions.
    explicit QtTermination(QObject* parent = nullptr);
    /// Restores the default actions.
    ~QtTermination() override;

    QtTermination(const QtTermination&) = delete;
    QtTermination& operator=(const QtTermination&) = delete;

signals:
    /// SIGTERM, SIGINT or SIGHUP arrived; signalNumber says which.
    void requested(int signalNumber);

private:
    void readPending();

    int m_readFd = -1;
    int m_writeFd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace zorvik
