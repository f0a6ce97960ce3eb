/*
 * Checks how three panel pixmaps are stacked into one snapshot image by composeSnapshot, that the
 * crosshair overlay drawn on the widget stays out of that image, and how SAPC saves the image as a
 * PNG under pic/ and reports the outcome that snapshotConfirmation turns into a message. The
 * helpers build pixmaps sized in twips, convert paths through UTF-16 and read files back. Sizes
 * are given in twips and turned into logical pixels by px.
 */
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "app/chart_panel_widget.h"
#include "archive/qt_snapshot.h"
#include "support/qt_test_main.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

constexpr double kSnapshotDpi = 96;
const QColor kCanvas(40, 40, 40);
const QString kSaved = QStringLiteral("图形已经保存，可在图形管理中查看！");
const QString kShanghaiDay = QStringLiteral("上证指数_000001_日线_2025-3-7_.png");
const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Twips to logical pixels at 96 dpi, rounded to the nearest pixel.
int px(double twips) {
    // 1440 twips make an inch, so 6855 twips give 6855 × 96 / 1440 = 457 px, 750 give 50 and 100
    // give 6.67, rounded to 7.
    return static_cast<int>(std::lround(twips * kSnapshotDpi / 1440.0));
}

// The backing store is logicalSize × ratio physical pixels, so at ratio 2 a 457 × 97 panel is 914
// × 194 while still measuring 457 × 97 logical.
QPixmap filled(QSize logicalSize, const QColor& color, double ratio = 1.0) {
    QPixmap pixmap(logicalSize * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(color);
    return pixmap;
}

// The conversion goes through UTF-16 so that Chinese names such as kShanghaiDay do not depend on
// the narrow path encoding.
fs::path toPath(const QString& text) {
    return fs::path(text.toStdU16String());
}
QString toQString(const fs::path& path) {
    return QString::fromStdU16String(path.u16string());
}

// The expected file name carries the date of the last row, which the save tests set to 2025-3-7.
BarTable barsUntil(DateTime newest) {
    BarTable bars;
    bars.rows.push_back(Bar{DateTime{2025, 3, 6}, 1, 2, 0.5, 1.5, 100});
    bars.rows.push_back(Bar{newest, 1, 2, 0.5, 1.5, 100});
    return bars;
}

// An unreadable file yields an empty array, so the signature check fails instead of erroring.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class SnapshotTest : public QObject {
    Q_OBJECT
private slots:
    void composesThePanelsStacked_data() {
        QTest::addColumn<QList<int>>("heightsTwips");
        QTest::addColumn<double>("ratio");
        // Design panels: 6855 × 1455 twips = 457 × 97 px; the canvas is
        // 3 × 1455 + 100 = 4465 twips, 3 × 97 + round(6.67) = 298 px.
        QTest::newRow("design size") << QList<int>{1455, 1455, 1455} << 1.0;
        // At ratio 2 the image is 914 × 596 physical pixels but still 457 × 298
        // device-independent.
        QTest::newRow("high-dpi screen") << QList<int>{1455, 1455, 1455} << 2.0;
        // Panels are placed at their own heights; the canvas still follows panel 0.
        QTest::newRow("unequal heights") << QList<int>{1455, 750, 1200} << 1.0;
    }

    void composesThePanelsStacked() {
        QFETCH(QList<int>, heightsTwips);
        QFETCH(double, ratio);
        const QColor colors[3] = {QColor(200, 0, 0), QColor(0, 200, 0), QColor(0, 0, 200)};
        std::array<QPixmap, 3> pixmaps;
        for (int i = 0; i < 3; ++i)
            pixmaps[i] = filled(QSize(px(6855), px(heightsTwips[i])), colors[i], ratio);

        const QImage image = composeSnapshot({&pixmaps[0], &pixmaps[1], &pixmaps[2]}, kSnapshotDpi);

        const int h0 = px(heightsTwips[0]);
        const int h1 = px(heightsTwips[1]);
        const int h2 = px(heightsTwips[2]);
        // With unequal heights h0 = 97, h1 = 50 and h2 = 80, the canvas is 3 × 97 + 7 = 298 high;
        // the panels end at row 227, and the rest down to row 297 stays background.
        const QSize logical(px(6855), 3 * h0 + px(100));
        QCOMPARE(image.deviceIndependentSize(), QSizeF(logical));
        QCOMPARE(image.size(), logical * ratio);
        // The exact size is only known for the design height of panel 0.
        if (heightsTwips[0] == 1455) QCOMPARE(logical, QSize(457, 298));

        // Sample each panel's first and last row and the background under them,
        // in logical pixels.
        auto at = [&](int x, int y) {
            // Logical coordinates are scaled to physical pixels; at ratio 2, point (10, 97) reads
            // pixel (20, 194).
            return image.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
        };
        QCOMPARE(at(0, 0), colors[0]);
        QCOMPARE(at(logical.width() - 1, h0 - 1), colors[0]);
        QCOMPARE(at(10, h0), colors[1]);
        QCOMPARE(at(10, h0 + h1 - 1), colors[1]);
        QCOMPARE(at(10, h0 + h1), colors[2]);
        QCOMPARE(at(10, h0 + h1 + h2 - 1), colors[2]);
        QCOMPARE(at(10, logical.height() - 1), kCanvas);
    }

    void crosshairNeverReachesTheImage() {
        PanelOverlay overlay;  // a white vertical hair at x = 4200 twips
        overlay.vertical = {true, {4200, 0}, {4200, 1455}, {255, 255, 255}};
        overlay.box.visible = true;
        overlay.box.background = {0, 0, 255};
        overlay.box.text = "3000.00";
        std::array<std::unique_ptr<ChartPanelWidget>, 3> panels;
        for (int i = 0; i < 3; ++i) {
            panels[i] = std::make_unique<ChartPanelWidget>(i, overlay, nullptr);
            panels[i]->place(QRect(0, 0, px(6855), px(1455)));
            // The back buffers are cleared to the canvas colour, so any overlay pixel that reached
            // the snapshot would differ from kCanvas.
            panels[i]->surface().clear({40, 40, 40});
        }
        // The hair and the box are on the widget...
        const QImage onScreen = panels[0]->grab().toImage();
        // px(4200) = 280 and px(300) = 20 lie on the vertical hair as grabbed from the widget.
        QCOMPARE(onScreen.pixelColor(px(4200), px(300)), QColor(255, 255, 255));
        QCOMPARE(onScreen.pixelColor(px(5450), px(700)), QColor(0, 0, 255));

        // ...but not in the snapshot made of the back buffers.
        std::array<QPixmap, 3> buffers;
        for (int i = 0; i < 3; ++i) buffers[i] = QPixmap::fromImage(panels[i]->surface().image());
        const QImage image = composeSnapshot({&buffers[0], &buffers[1], &buffers[2]}, kSnapshotDpi);
        const QImage buffer = panels[0]->surface().image();
        // Panel 0 sits at the top of the composite, so the same coordinates address the same
        // pixels in the image and in its buffer.
        for (QPoint p : {QPoint(px(4200), px(300)), QPoint(px(5450), px(700))}) {
            QCOMPARE(image.pixelColor(p), buffer.pixelColor(p));
            QCOMPARE(image.pixelColor(p), kCanvas);
        }
    }

    void savesPngContentUnderItsNameAndReplacesTheSameDay() {
        QTemporaryDir dataDir;
        const CurrentSecurity security;  // 上证指数 000001
        const BarTable bars = barsUntil(DateTime{2025, 3, 7, 15, 0, 0});
        QPixmap red = filled(QSize(px(6855), px(1455)), Qt::red);
        QPixmap blue = filled(QSize(px(6855), px(1455)), Qt::blue);
        // The pic folder must not exist yet, so the save has to create it.
        QVERIFY(!QDir(dataDir.path() + QStringLiteral("/pic")).exists());

        const SnapshotOutcome first =
            SAPC({&red, &red, &red}, kSnapshotDpi, security, "日线", bars, toPath(dataDir.path()));
        QVERIFY2(first.saved(), first.failure.c_str());
        QVERIFY(first.failure.empty());
        const QString path = dataDir.path() + QStringLiteral("/pic/") + kShanghaiDay;
        QCOMPARE(toQString(*first.file), path);
        QCOMPARE(snapshotConfirmation(first), kSaved);
        QVERIFY(readAll(path).startsWith(kPngSignature));
        // A reader that trusts the extension loads it.
        const QImage written(path, "PNG");
        // A ratio-1 pixmap of the design size gives the 457 × 298 canvas.
        QCOMPARE(written.size(), QSize(457, 298));
        QCOMPARE(written.pixelColor(5, 5), QColor(Qt::red));

        const SnapshotOutcome second =
            SAPC({&blue, &blue, &blue}, kSnapshotDpi, security, "日线", bars, toPath(dataDir.path()));
        QVERIFY(second.saved());
        // The same security, period and newest bar give the same path, so the blue snapshot must
        // overwrite the red one.
        QCOMPARE(*second.file, *first.file);
        QCOMPARE(QImage(path, "PNG").pixelColor(5, 5), QColor(Qt::blue));
        // One file: the first replaced, no temporary left behind.
        QCOMPARE(QDir(dataDir.path() + QStringLiteral("/pic")).entryList(QDir::Files),
                 QStringList{kShanghaiDay});
    }

    void failureIsReportedAsFailure() {
        QTemporaryDir dataDir;
        QPixmap red = filled(QSize(px(6855), px(1455)), Qt::red);
        const BarTable bars = barsUntil(DateTime{2025, 3, 7});

        struct Case {
            const char* what;
            fs::path dataDir;
            std::array<const QPixmap*, 3> panels;
        };
        // A regular file stands where the data folder is expected, so creating pic beneath it must
        // fail.
        const QString blocker = dataDir.path() + QStringLiteral("/plain-file");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const Case cases[] = {
            {"data folder is a regular file", toPath(blocker), {&red, &red, &red}},
            {"no panel picture", toPath(dataDir.path()), {nullptr, nullptr, nullptr}},
        };
        for (const Case& c : cases) {
            const SnapshotOutcome outcome =
                SAPC(c.panels, kSnapshotDpi, CurrentSecurity{}, "日线", bars, c.dataDir);
            QVERIFY2(!outcome.saved(), c.what);
            QVERIFY2(!outcome.failure.empty(), c.what);
            const QString message = snapshotConfirmation(outcome);
            // The message starts with the failure prefix and ends with the failure text, and never
            // claims a save.
            QVERIFY2(message.startsWith(QStringLiteral("图形未能保存：")), c.what);
            QVERIFY2(message.endsWith(QString::fromStdString(outcome.failure)), c.what);
            QVERIFY2(!message.contains(QStringLiteral("已经保存")), c.what);
        }
        // Neither case may leave a pic folder in the temporary directory.
        QVERIFY(!QDir(dataDir.path() + QStringLiteral("/pic")).exists());
    }
};

}  // namespace zorvik

ZORVIK_QTEST_MAIN(zorvik::SnapshotTest)
#include "snapshot_test.moc"
