#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <thread>

namespace zorvik {

/// One job at a time on a thread of its own, for a QObject that hears of the
/// job's end on its own thread. Destroying it stops the job and waits for it,
/// so its owner declares it after everything the job reads.
class JobThread {
public:
    JobThread() = default;
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;
    ~JobThread();

    /// Runs `job` on the thread unless a job runs (then returns false); once
    /// it has returned, `ended` runs on `owner`'s thread, after which
    /// running() is false.
    bool start(QObject* owner, std::function<void()> job, std::function<void()> ended);
    /// True from start until `ended` runs.
    bool running() const { return m_running; }
    /// Asks the job under way to stop: it reads stopping().
    void stop() { m_stop = true; }
    const std::atomic<bool>& stopping() const { return m_stop; }

private:
    std::atomic<bool> m_stop{false};
    bool m_running = false;
    std::thread m_thread;
};

}  // namespace zorvik
