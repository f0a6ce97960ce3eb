#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QScreen>
#include <QStyle>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <future>
#include <system_error>

#include "app/after_first_paint.h"
#include "app/chart_panel_widget.h"
#include "app/deferred_icon_style.h"
#include "app/demo_market.h"
#include "app/huge_page_heap.h"
#include "app/main_window.h"
#include "app/qt_termination.h"
#include "app/startup_trace.h"
#include "market/curl_fetcher.h"
#include "market/settings.h"
#include "qt/qt_prompter.h"
#include "zorvik_version.h"

int main(int argc, char* argv[]) {
    // Before Qt allocates: the window's back store is then cut from memory
    // that arrives in huge pages.
    zorvik::prepareHugePageHeap();
    QApplication app(argc, argv);
    zorvik::startupTrace::mark("Qt init");
    // Before any widget: the style every widget of the program takes.
    QApplication::setStyle(new zorvik::DeferredIconStyle);
    Q_INIT_RESOURCE(resources);
    QApplication::setApplicationName(QStringLiteral("ZORVIK"));
    QApplication::setApplicationVersion(QStringLiteral(ZORVIK_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Charts of Shanghai and Shenzhen securities"));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption demo(
        QStringLiteral("demo"),
        QStringLiteral("Use a local stand-in market server instead of the live services."));
    parser.addOption(demo);
    parser.process(app);

    zorvik::Settings settings = zorvik::readSettings(QCoreApplication::applicationDirPath().toStdString());
    zorvik::DemoMarket demoMarket;
    if (parser.isSet(demo)) {
        QString error;
        std::optional<QString> base = demoMarket.start(&error);
        if (!base) {
            std::fprintf(stderr, "zorvik: %s\n", qPrintable(error));
            return 2;
        }
        settings.sinaUrl = settings.tencentUrl = settings.quoteUrl = base->toStdString();
        settings.directoryUrl = base->toStdString();
        // Synthetic bars, pictures and watchlist stay apart from the market's.
        settings.dataDir /= "demo";
        std::error_code ignored;
        std::filesystem::create_directories(settings.dataDir, ignored);
    }

    // Before the window: a signal during start-up waits for the event loop.
    zorvik::QtTermination termination;
    zorvik::CurlFetcher network;
    zorvik::QtPrompter prompter;
    // The code directory may still be downloading when the program ends: it stops at once.
    std::atomic<bool> quitting{false};
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&quitting] { quitting = true; });
    zorvik::FrmMain window({settings, &network, &prompter, [&quitting](const std::string& url) {
                                return zorvik::fetchRawOk(url, {}, &quitting);
                            }});
    // SIGTERM, SIGINT and SIGHUP close the window like the user does, which saves the watchlist.
    QObject::connect(&termination, &zorvik::QtTermination::requested, &window, &QWidget::close);
    // For start-up timing (bench/): end once the first view has been drawn
    // and painted on screen and its downloads have ended.
    if (qEnvironmentVariableIntValue("ZORVIK_EXIT_AFTER_FIRST_VIEW") == 1) {
        QObject::connect(
            &window, &zorvik::FrmMain::viewFinished, &app,
            [&window] {
                window.repaint();
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    }
    // The design size centred on the screen first, so the window is usable
    // where the window system does not maximise.
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                           window.screen()->availableGeometry()));
    window.showMaximized();
    zorvik::startupTrace::mark("window shown");
    zorvik::startupTrace::markFirstPaint(window.panel(2), "trends and drawing");
    std::future<void> networkLoaded;
    if (qEnvironmentVariableIntValue("ZORVIK_EXIT_AFTER_FIRST_PAINT") == 1) {
        // For start-up timing (bench/start_figures.py): once the window's
        // first paint, which shows the view drawn from the store, has reached
        // the screen, say so on standard output and end, as the bare Qt
        // window it is compared with does.
        zorvik::afterFirstEnabledPaint(window.panel(2), [] {
            std::fputs("painted\n", stdout);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    } else {
        // Drawing the icon loads the SVG support of Qt: not before the first view.
        zorvik::afterFirstEnabledPaint(window.panel(2), [] {
            QApplication::setWindowIcon(QIcon(QStringLiteral(":/zorvik/zorvik.svg")));
        });
        // The network library loads on a thread of its own once the first view
        // is on screen. Not earlier: loading it holds the loader's lock, which
        // building and showing the window need, and so does the first paint,
        // whose large fills start the painting threads.
        zorvik::afterFirstEnabledPaint(window.panel(2), [&networkLoaded] {
            networkLoaded = std::async(std::launch::async, zorvik::loadCurl);
        });
    }
    return app.exec();
}
