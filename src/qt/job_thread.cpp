/*
 * Runs one background job at a time and reports its end back on the owner's thread through a
 * queued Qt invocation.
 */
#include "qt/job_thread.h"

namespace zorvik {

JobThread::~JobThread() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
}

bool JobThread::start(QObject* owner, std::function<void()> job, std::function<void()> ended) {
    if (m_running) return false;
    // A finished thread must still be joined before m_thread can take another.
    if (m_thread.joinable()) m_thread.join();  // ended already: it posted its end
    m_stop = false;
    m_running = true;
    m_thread = std::thread([this, owner, job = std::move(job), ended = std::move(ended)] {
        job();
        QMetaObject::invokeMethod(
            owner,
            [this, ended] {
                // m_running is cleared before ended runs, so ended may start the next job.
                m_running = false;
                ended();
            },
            Qt::QueuedConnection);
    });
    return true;
}

}  // namespace zorvik
