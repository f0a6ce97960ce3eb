#include <QDir>
#include <QImage>
#include <QRegion>
#include <QtTest>
#include <array>
#include <cmath>
#include <functional>

#include "chart/indicator_drawers.h"
#include "chart/kline_drawer.h"
#include "chart/recording_surface.h"
#include "qt/qt_surface.h"
#include "support/qt_test_main.h"

using namespace zorvik;

// The shapes of a panel (frame, grid, candles, trends, bars, markers) are
// compared pixel for pixel with a committed picture. The texts are masked:
// their glyphs follow the installed fonts, and what they say and where they
// stand is checked by the draw-call tests on a RecordingSurface.

namespace {

constexpr double kDpi = 96;

// A fixed trend table: a gentle wave with trends and a run of markers.
TrendTable fixedTable() {
    TrendTable table;
    for (int i = 0; i <= 144; ++i) {
        const double base = 10 + std::sin(i / 12.0) + i / 100.0;
        TrendRow row;
        row.date = DateTime{2025, 1 + i / 28 % 12, 1 + i % 28};
        row.open = base - 0.05 * ((i % 3) - 1);
        row.close = base + 0.04 * ((i % 5) - 2);
        row.high = std::max(*row.open, *row.close) + 0.08;
        row.low = std::min(*row.open, *row.close) - 0.08;
        row.mainTrend = base - 0.1;
        row.secondaryTrend = base + 0.05 * std::sin(i / 5.0);
        row.ma60 = 10 + i / 100.0;
        row.runCount = i > 100 ? i - 100 : 0;
        row.volume = 1000000 + 500000 * std::abs(std::sin(i / 7.0));
        table.rows.push_back(row);
    }
    return table;
}

using Drawer = std::function<void(Surface&)>;

// Where the drawer's texts may put ink, in logical pixels: from each text's
// top-left corner, as wide as its characters at one em each (0.65 em for
// ASCII, wider than the digits and letters of any face) and 1.4 em high, with
// two pixels around for anti-aliasing. Not the installed font's measure, so a
// picture made under another font is masked as well.
QRegion textMask(const Drawer& draw, QSize size) {
    const double perTwip = kDpi / 1440.0;
    RecordingSurface recording(size.width() / perTwip, size.height() / perTwip);
    draw(recording);

    QRegion mask;
    // The surface's initial coordinates: twips from the top-left corner, y down.
    std::array<double, 4> scale{0, 0, size.width() / perTwip, size.height() / perTwip};
    for (const DrawCall& call : recording.calls()) {
        if (call.kind == DrawKind::UserScale) scale = call.scale;
        if (call.kind != DrawKind::Text) continue;
        const auto [left, top, right, bottom] = scale;
        const double x = (call.points[0].x - left) / (right - left) * size.width();
        const double y = (call.points[0].y - top) / (bottom - top) * size.height();
        const double em = std::lround(call.size * kDpi / 72.0);
        double width = 0;
        for (QChar c : QString::fromStdString(call.text)) width += (c.unicode() < 128 ? 0.65 : 1.0) * em;
        mask += QRectF(x - 2, y - 2, width + 4, 1.4 * em + 4).toAlignedRect();
    }
    return mask;
}

QString outputPath(const QString& name) {
    return QDir::tempPath() + QStringLiteral("/actual-") + name;
}

}  // namespace

class PanelGoldenTest : public QObject {
    Q_OBJECT

    // Draws into a back buffer of `size` and compares it with the committed
    // picture outside the text mask, exactly. ZORVIK_UPDATE_GOLDEN=1 rewrites
    // the picture instead and fails, so an update never counts as a pass.
    void compareWithGolden(const Drawer& draw, QSize size, const QString& name) {
        QtSurface surface(size, kDpi, 1);
        draw(surface);
        const QImage image = surface.image().convertToFormat(QImage::Format_RGB32);
        const QString path = QStringLiteral(ZORVIK_SOURCE_DIR "/tests/gui/golden/") + name;
        if (qEnvironmentVariableIsSet("ZORVIK_UPDATE_GOLDEN")) {
            QVERIFY(image.save(path));
            QFAIL(qPrintable(
                QStringLiteral("rewrote %1; look at it, then run again without ZORVIK_UPDATE_GOLDEN")
                    .arg(path)));
        }
        const QImage golden = QImage(path).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!golden.isNull(), qPrintable(path));
        QCOMPARE(golden.size(), image.size());

        const QRegion mask = textMask(draw, size);
        long masked = 0;
        long differing = 0;
        QPoint first;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (mask.contains(QPoint(x, y))) {
                    ++masked;
                } else if (image.pixel(x, y) != golden.pixel(x, y)) {
                    if (differing++ == 0) first = QPoint(x, y);
                }
            }
        // The mask leaves most of the picture to compare.
        QVERIFY2(masked < image.width() * image.height() / 4, qPrintable(QString::number(masked)));
        if (differing > 0) image.save(outputPath(name));
        QVERIFY2(differing == 0,
                 qPrintable(QStringLiteral("%1: %2 pixels outside the texts differ, the first at "
                                           "(%3, %4); see %5")
                                .arg(name)
                                .arg(differing)
                                .arg(first.x())
                                .arg(first.y())
                                .arg(outputPath(name))));
    }

private slots:
    void pricePanelMatchesItsGoldenPicture() {
        const TrendTable table = fixedTable();
        compareWithGolden(
            [&table](Surface& surface) {
                PanelSettings settings;
                settings.periodLabel = "日线";
                DRAW_KXT(surface, table, settings, ChartLayout{}, [](const DateTime& d) {
                    return std::to_string(d.year) + "/" + std::to_string(d.month) + "/" +
                           std::to_string(d.day);
                });
            },
            QSize(640, 220), QStringLiteral("price_panel.png"));
    }

    void volumePanelMatchesItsGoldenPicture() {
        const TrendTable table = fixedTable();
        compareWithGolden(
            [&table](Surface& surface) {
                PanelSettings settings;
                settings.panelIndex = 2;
                DRAW_VOL(surface, table, settings, ChartLayout{});
            },
            QSize(640, 160), QStringLiteral("volume_panel.png"));
    }
};

ZORVIK_QTEST_MAIN(PanelGoldenTest)
#include "panel_golden_test.moc"
