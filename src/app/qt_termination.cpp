#include "app/qt_termination.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>

namespace zorvik {
namespace {

constexpr int kHandledSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A signal handler receives nothing but the signal number, so the socket it
// writes to has to live in a static; lock-free atomics are safe to read there.
std::atomic<int> handlerWriteFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void onTerminationSignal(int number) {
    const int savedErrno = errno;
    const int fd = handlerWriteFd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(number);
        // Non-blocking: with the buffer full a request is already pending.
        [[maybe_unused]] ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

void setAction(int number, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(number, &action, nullptr);
}

}  // namespace

QtTermination::QtTermination(QObject* parent) : QObject(parent) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0) return;
    m_readFd = fds[0];
    m_writeFd = fds[1];
    m_notifier = new QSocketNotifier(m_readFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QtTermination::readPending);
    handlerWriteFd.store(m_writeFd);
    // SA_RESETHAND: the first signal asks for an orderly close, a second one
    // of the same kind is not caught any more.
    for (int number : kHandledSignals) setAction(number, onTerminationSignal, SA_RESTART | SA_RESETHAND);
}

QtTermination::~QtTermination() {
    for (int number : kHandledSignals) setAction(number, SIG_DFL, 0);
    handlerWriteFd.store(-1);
    if (m_readFd >= 0) ::close(m_readFd);
    if (m_writeFd >= 0) ::close(m_writeFd);
}

void QtTermination::readPending() {
    unsigned char numbers[16];
    ssize_t got;
    while ((got = ::read(m_readFd, numbers, sizeof numbers)) > 0 || (got < 0 && errno == EINTR)) {
        for (ssize_t i = 0; i < got; ++i) emit requested(numbers[i]);
    }
}

}  // namespace zorvik
