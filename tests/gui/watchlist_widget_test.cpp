#include "app/watchlist_widget.h"

#include <QImage>
#include <QPixmap>
#include <QtTest>

#include "support/qt_test_main.h"
#include "watchlist/watchlist.h"
#include "watchlist/watchlist_panel.h"

using namespace zorvik;

class WatchlistWidgetTest : public QObject {
    Q_OBJECT
private slots:
    // Painted whole, the panel is drawn straight from the drawer's calls,
    // with no back buffer made; the buffer made afterwards (a part
    // repainted, a picture taken) holds the same pixels.
    void aWholePaintIsTheBuffersPictureWithoutTheBuffer() {
        QWidget window;
        window.resize(260, 420);
        auto* panel = new WatchlistWidget(&window);
        panel->place(QRect(0, 0, 220, 400));
        const Watchlist list({{"000001", "上证指数", "sh000001"},
                              {"600000", "浦发银行", "sh600000"},
                              {"000001", "平安银行", "sz000001"}});
        DRAW_MY(panel->surface(), list, 0);

        const QImage painted = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(!panel->surface().hasBuffer());
        const QImage buffer = panel->surface().image().convertToFormat(QImage::Format_RGB32);
        QVERIFY(panel->surface().hasBuffer());
        QCOMPARE(painted.size(), buffer.size());
        QVERIFY(painted == buffer);
        // The picture is the watchlist's: its teal header band above the dark rows.
        QCOMPARE(painted.pixel(5, 5), qRgb(0, 128, 128));
        QCOMPARE(painted.pixel(5, 390), qRgb(40, 40, 40));

        // From then on it paints from the buffer, the same picture.
        QVERIFY(panel->grab().toImage().convertToFormat(QImage::Format_RGB32) == buffer);
    }
};

ZORVIK_QTEST_MAIN(WatchlistWidgetTest)
#include "watchlist_widget_test.moc"
