// The main window on a stand-in that holds every request, closed while work
// that does not end by itself within the 20 s time-out runs;
// bench/close_times.py starts it once per case and times from its line
// "closing" to the end of the process.
//   close_time CASE BASE_URL DATA_DIR
// CASE: views (the first view's downloads), scan (the scan window's), check
// (the whole-file check of a store left by an unclean exit; DATA_DIR holds
// the store and a stale marker) or quickviews (five views, one after
// another; also prints how long the fifth view's downloads took to reach the
// stand-in).
#include <QAction>
#include <QApplication>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "market/curl_fetcher.h"
#include "qt/qt_prompter.h"

namespace {

using namespace zorvik;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs the event loop until `done` holds; false after a minute without.
bool waitFor(const std::function<bool()>& done) {
    const auto start = Clock::now();
    while (!done()) {
        if (secondsSince(start) > 60) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

int faultsTaken(const std::string& baseUrl) {
    const std::optional<std::string> said = fetchRawOk(baseUrl + "/_fault?taken=1");
    return said ? std::atoi(said->c_str()) : -1;
}

void trigger(FrmMain& window, const char* item) {
    window.findChild<QAction*>(QString::fromLatin1(item))->trigger();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: close_time views|scan|check|quickviews BASE_URL DATA_DIR\n");
        return 2;
    }
    const std::string kind = argv[1], baseUrl = argv[2];
    // The program's own limits: a held download ends by itself after 20 s.
    CurlFetcher network;
    QtPrompter prompter;
    Settings settings;
    settings.sinaUrl = settings.tencentUrl = settings.quoteUrl = baseUrl;
    settings.dataDir = argv[3];
    // The stand-in counts the requests of every earlier run too.
    const int before = faultsTaken(baseUrl);
    auto window = std::make_unique<FrmMain>(MainWindowDeps{
        settings, &network, &prompter, [](const std::string&) { return std::optional<std::string>(); }});
    window->resize(1200, 800);
    window->show();
    auto taken = [&baseUrl, before](int atLeast) {
        return [&baseUrl, atLeast, before] { return faultsTaken(baseUrl) - before >= atLeast; };
    };
    if (!waitFor([&window] { return window->isEnabled(); }) || !waitFor(taken(3))) return 1;

    if (kind == "scan") {
        // Four scan threads, each holding a download.
        trigger(*window, "munScan");
        if (!waitFor(taken(7))) return 1;
    } else if (kind == "check") {
        // The check of a whole-market store takes about two seconds.
        const auto start = Clock::now();
        waitFor([start] { return secondsSince(start) > 0.3; });
    } else if (kind == "quickviews") {
        for (const char* item : {"munINX1", "munINX2", "munINX3", "munINX4"}) {
            const auto start = Clock::now();
            trigger(*window, item);
            const int started = window->downloadsStarted();
            if (!waitFor(taken(started))) {
                std::printf("%s: the downloads did not reach the stand-in within a minute\n", item);
                return 1;
            }
            std::printf("%s: downloads at the stand-in after %.3f s\n", item, secondsSince(start));
        }
    } else if (kind != "views") {
        std::fprintf(stderr, "unknown case %s\n", kind.c_str());
        return 2;
    }
    std::printf("closing\n");
    std::fflush(stdout);
    const auto closing = Clock::now();
    window->close();
    window.reset();
    std::printf("window gone after %.3f s\n", secondsSince(closing));
    std::fflush(stdout);
    return 0;
}
