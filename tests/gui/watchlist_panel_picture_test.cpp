#include <QImage>
#include <QtTest>
#include <string>
#include <vector>

#include "chart/recording_surface.h"
#include "qt/qt_surface.h"
#include "support/qt_test_main.h"
#include "watchlist/watchlist_panel.h"

using namespace zorvik;

// A whole market's watchlist drawn on the panel must give the picture that
// drawing every record gives, since rows past the bottom edge never showed,
// while asking only for the texts of the rows the panel reaches.

namespace {

constexpr double kPictureDpi = 96;  // 15 twips per logical pixel
constexpr int kLongListRecords = 5000;

std::vector<WatchRecord> wholeMarket() {
    std::vector<WatchRecord> records;
    for (int i = 0; i < kLongListRecords; ++i) {
        const std::string code = std::to_string(600000 + i);
        records.push_back({code, "股票" + std::to_string(i), "sh" + code});
    }
    return records;
}

// The panel with a text for every record from the top one down, whether it
// lands on the surface or not: the layout the panel has always had.
void drawEveryRecord(Surface& surface, const std::vector<WatchRecord>& records, int top) {
    const Rgb white{255, 255, 255};
    surface.clear({40, 40, 40});
    surface.rect({1, 1}, {5000, 300}, {0, 128, 128});
    surface.text({600, 50}, "代码", white, 10.5, false);
    surface.text({1800, 50}, "名称", white, 10.5, false);
    int row = 0;
    for (int i = kLongListRecords - 1 - top; i >= 0; --i, ++row) {
        const WatchRecord& record = records[static_cast<std::size_t>(i)];
        const double y = 350.0 * row + 400;
        surface.text({150, y}, " " + std::to_string(row) + "   " + record.code, white, 10.5, false);
        surface.text({1600, y}, record.name, white, 10.5, false);
    }
}

}  // namespace

class WatchlistPanelPictureTest : public QObject {
    Q_OBJECT
private slots:
    void longListDrawsTheVisibleRowsOnly_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("texts");
        // Texts: the two of the header, two per row; row r is drawn while its
        // click band (from 350r + 350 twips) starts above the bottom edge.
        QTest::newRow("560 px, top") << QSize(220, 560) << 0 << 2 + 2 * 23;        // 8400 twips
        QTest::newRow("541 px, middle") << QSize(220, 541) << 2500 << 2 + 2 * 23;  // row 22 at 8100
        QTest::newRow("300 px, top") << QSize(180, 300) << 0 << 2 + 2 * 12;        // 4500 twips
        QTest::newRow("1000 px, last ten") << QSize(220, 1000) << 4990 << 2 + 2 * 10;
    }

    void longListDrawsTheVisibleRowsOnly() {
        QFETCH(QSize, size);
        QFETCH(int, top);
        QFETCH(int, texts);
        const std::vector<WatchRecord> records = wholeMarket();
        const Watchlist list(records);

        QtSurface panel(size, kPictureDpi, 1.0);
        DRAW_MY(panel, list, top);
        QtSurface everyRecord(size, kPictureDpi, 1.0);
        drawEveryRecord(everyRecord, records, top);
        const QImage drawn = panel.image();
        QVERIFY(drawn == everyRecord.image());

        RecordingSurface recording(size.width() * 15.0, size.height() * 15.0);
        DRAW_MY(recording, list, top);
        QCOMPARE(static_cast<int>(recording.textCalls().size()), texts);
    }
};

ZORVIK_QTEST_MAIN(WatchlistPanelPictureTest)
#include "watchlist_panel_picture_test.moc"
