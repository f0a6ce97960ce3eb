#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QScreen>
#include <QStyle>

#include <cstdio>

#include "app/demo_market.h"
#include "app/main_window.h"
#include "app/qt_prompter.h"
#include "market/curl_fetcher.h"
#include "market/settings.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zorvik/zorvik.svg")));
    QApplication::setApplicationName(QStringLiteral("ZORVIK"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.1"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Charts of Shanghai and Shenzhen securities"));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption demo(QStringLiteral("demo"),
                            QStringLiteral("Use a local stand-in market server instead of the live services."));
    parser.addOption(demo);
    parser.process(app);

    zorvik::Settings settings =
        zorvik::readSettings(QCoreApplication::applicationDirPath().toStdString());
    zorvik::DemoMarket demoMarket;
    if (parser.isSet(demo)) {
        QString error;
        std::optional<QString> base = demoMarket.start(&error);
        if (!base) {
            std::fprintf(stderr, "zorvik: %s\n", qPrintable(error));
            return 2;
        }
        settings.sinaUrl = settings.tencentUrl = base->toStdString();
        settings.directoryUrl = base->toStdString();
    }

    zorvik::CurlFetcher network;
    zorvik::QtPrompter prompter;
    zorvik::FrmMain window({settings, &network, &prompter,
                           [](const std::string& url) { return zorvik::fetchRawOk(url); }});
    // The design size centred on the screen first, so the window is usable
    // where the window system does not maximise.
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                           window.screen()->availableGeometry()));
    window.showMaximized();
    return app.exec();
}
