#include "app/qt_waiting_fetcher.h"

#include <QEventLoop>
#include <QMetaObject>
#include <thread>

namespace zorvik {

std::string QtWaitingFetcher::FetchText(const std::string& url, Charset charset) {
    std::string result;
    QEventLoop loop;
    std::thread worker([&] {
        result = m_inner.FetchText(url, charset);
        // Queued, so a quit posted before exec() starts is still seen.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return result;
}

}  // namespace zorvik
