// A view switch in the real main window when every panel's bars are in the
// bar store and were refreshed within the minute: the three panels are read
// from the store, computed, drawn and painted, and nothing is downloaded.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include "app/main_window.h"
#include "canned_market.h"
#include "qt_bench_main.h"

namespace zorvik {
namespace {

constexpr UnixSeconds kAfterTheClose = 1765522800;  // 2025-12-12 15:00 China Standard Time

class SilentPrompter final : public Prompter {
public:
    void inform(QWidget*, const QString&) override {}
    bool askYesNo(QWidget*, const QString&) override { return false; }
};

// Handles events until the window has drawn `views` views and waits for no download.
void waitForViews(const FrmMain& window, int views) {
    while (window.viewsDrawn() < views || window.viewRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void switchViewFromStore(benchmark::State& state) {
    QTemporaryDir dataDir;
    CannedMarket market;
    SilentPrompter prompter;
    Settings settings;
    settings.sinaUrl = "http://sina";
    settings.tencentUrl = "http://qq";
    settings.quoteUrl = "http://qt";
    settings.dataDir = dataDir.path().toStdString();
    MainWindowDeps deps{settings, &market, &prompter, [](const std::string&) { return std::nullopt; }};
    deps.clock = [] { return kAfterTheClose; };
    FrmMain window(std::move(deps));
    window.resize(1645, 987);  // three panels of about 1380 x 300 px, as in a full-HD screen
    window.show();
    waitForViews(window, 1);

    // Each view once, so that every series it shows is stored and fresh.
    const char* items[] = {"munSX0", "munSX1", "munSX2"};
    QAction* actions[3];
    for (int i = 0; i < 3; ++i) {
        actions[i] = window.findChild<QAction*>(QString::fromLatin1(items[i]));
        const int before = window.viewsDrawn();
        actions[i]->trigger();
        waitForViews(window, before + 1);
    }

    const int downloads = window.downloadsStarted();
    int next = 0;
    for (auto _ : state) {
        actions[next]->trigger();
        next = (next + 1) % 3;
        QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
    }
    if (window.downloadsStarted() != downloads || window.viewRunning())
        state.SkipWithError("a view switch downloaded instead of reading the store");
    state.SetLabel("GPSJ, ZQSX, STSJ in turn from the bar store");
}
BENCHMARK(switchViewFromStore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvik

ZORVIK_QT_BENCHMARK_MAIN()
