#include <QDir>
#include <QImage>
#include <QtTest>

#include <cmath>

#include "app/qt_surface.h"
#include "chart/indicator_drawers.h"
#include "chart/kline_drawer.h"

using namespace zorvik;

namespace {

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

// Share of pixels whose colour differs by more than a small amount in any
// channel: font hinting may move a few text pixels, nothing else may change.
double differingShare(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 1.0;
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) > 48 || std::abs(p.green() - q.green()) > 48 ||
                std::abs(p.blue() - q.blue()) > 48)
                ++differing;
        }
    return double(differing) / (a.width() * a.height());
}

}  // namespace

class PanelGoldenTest : public QObject {
    Q_OBJECT

    // Compares with the committed picture; ZORVIK_UPDATE_GOLDEN=1 rewrites it.
    void compareWithGolden(const QImage& image, const QString& name) {
        const QString path = QStringLiteral(ZORVIK_SOURCE_DIR "/tests/gui/golden/") + name;
        if (qEnvironmentVariableIsSet("ZORVIK_UPDATE_GOLDEN")) QVERIFY(image.save(path));
        const QImage golden(path);
        QVERIFY2(!golden.isNull(), qPrintable(path));
        const double share = differingShare(image.convertToFormat(QImage::Format_RGB32),
                                            golden.convertToFormat(QImage::Format_RGB32));
        if (share > 0.01) image.save(QDir::tempPath() + QStringLiteral("/actual-") + name);
        QVERIFY2(share <= 0.01, qPrintable(QStringLiteral("%1 differs in %2% of its pixels; see %3")
                                               .arg(name)
                                               .arg(share * 100)
                                               .arg(QDir::tempPath() + QStringLiteral("/actual-") + name)));
    }

private slots:
    void pricePanelMatchesItsGoldenPicture() {
        QtSurface surface(QSize(640, 220), 96, 1);
        ChartResults results;
        PanelSettings settings;
        settings.periodLabel = "日线";
        DRAW_KXT(surface, fixedTable(), settings, ChartLayout{}, [](const DateTime& d) {
            return std::to_string(d.year) + "/" + std::to_string(d.month) + "/" + std::to_string(d.day);
        }, results);
        compareWithGolden(surface.pixmap().toImage(), QStringLiteral("price_panel.png"));
    }

    void volumePanelMatchesItsGoldenPicture() {
        QtSurface surface(QSize(640, 160), 96, 1);
        ChartResults results;
        PanelSettings settings;
        settings.panelIndex = 2;
        DRAW_VOL(surface, fixedTable(), settings, ChartLayout{}, results);
        compareWithGolden(surface.pixmap().toImage(), QStringLiteral("volume_panel.png"));
    }
};

QTEST_MAIN(PanelGoldenTest)
#include "panel_golden_test.moc"
