#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/chart_panel_widget.h"
#include "app/main_window.h"
#include "app/watchlist_widget.h"
#include "lookup/wizard_window.h"
#include "qt/base_font.h"
#include "support/fixture_market.h"
#include "support/qt_fixture_window.h"
#include "support/qt_recording_prompter.h"
#include "support/qt_test_main.h"

using namespace zorvik;

// Reading bars in the real main window at the sizes users run it: the info
// box stays inside the plot and off the bar it describes, the price
// labels fit their margin, a resize keeps the view, and keys typed in a burst
// reach the lookup.
class ReadingBarsWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dataDir;
    FixtureMarket m_network;
    RecordingPrompter m_prompter;
    std::unique_ptr<FrmMain> m_window;

    void waitForView() { QTRY_VERIFY(!m_window->viewRunning() && m_window->isEnabled()); }

    void trigger(const QString& objectName) {
        QAction* item = m_window->findChild<QAction*>(objectName);
        QVERIFY(item);
        item->trigger();
        waitForView();
    }

    // Resizes the window and waits for the layout pass to place the panels.
    void resizeTo(QSize size) {
        const QSize before = m_window->panel(0)->size();
        m_window->resize(size);
        if (m_window->size() != before) QTRY_VERIFY(m_window->panel(0)->size() != before);
        waitForView();
    }

    void moveMouse(int panel, QPointF at) {
        ChartPanelWidget* target = m_window->panel(panel);
        QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }

private slots:
    void initTestCase() {
        m_window = fixtureWindow(m_dataDir.path(), m_network, m_prompter);
        QTRY_VERIFY(m_window->viewsDrawn() >= 1 && !m_window->viewRunning() && m_window->isEnabled());
    }

    void cleanupTestCase() { m_window.reset(); }

    // The window sizes of a small laptop, a common laptop and a 3840 x 2160
    // screen at scale 2 (1920 x 1080 logical pixels).
    void infoBoxStaysInThePlotOffTheBarWithItsTextsApart_data() {
        QTest::addColumn<QSize>("window");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("3840x2160 at scale 2") << QSize(1920, 1080);
    }

    void infoBoxStaysInThePlotOffTheBarWithItsTextsApart() {
        QFETCH(QSize, window);
        resizeTo(window);
        for (int panel = 0; panel < 3; ++panel) {
            ChartPanelWidget* widget = m_window->panel(panel);
            const ShownBars& bars = *m_window->session().shown[panel];
            const PanelScaleRow& scale = m_window->session().results.scale[panel];
            const QtSurface& surface = widget->surface();
            // The plot in logical pixels: from its top-left to its bottom-right corner.
            const QRectF plot(surface.toPixels({0, bars.frame.plotHeight}),
                              surface.toPixels({bars.frame.plotWidth, 0}));
            QVERIFY(plot.height() > 0);
            QVERIFY(bars.rows);
            QFont infoFont = baseFont();
            infoFont.setPointSizeF(10);
            const double compactBox = 5 * QFontMetricsF(infoFont, widget).height() + 2 * 4;
            // The pointer over every bar in turn, a little right of the middle
            // of its slot: the bars high in the middle of a small plot are those
            // the corner boxes reach over.
            for (int row = bars.rows->first; row <= bars.rows->last; ++row) {
                const double x = (row + 1.1) * bars.barStep;
                const QPointF at(surface.toPixels({x, 0}).x(), plot.center().y());
                const QString where = QStringLiteral("panel %1 row %2").arg(panel).arg(row);
                moveMouse(panel, at);
                const QRectF box = widget->infoBoxArea();
                QVERIFY2(!box.isEmpty(), qPrintable(where));
                // Inside the plot.
                QVERIFY2(plot.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box), qPrintable(where));
                verifyTextsApart(*widget, box, where);
                if (QTest::currentTestFailed()) return;
                const QRectF bar = barUnder(bars, scale, surface, x);
                // Off the bar under the pointer, at most touching its edges,
                // wherever the plot leaves room above or below the bar for the
                // three-column price box: the date on top, eleven fields in
                // four lines below it. A bar with less room either side may be
                // covered when no corner beside it has room either.
                const double room = std::max(bar.top() - plot.top(), plot.bottom() - bar.bottom());
                if (room < compactBox) continue;
                const QRectF overlap = box.adjusted(0.5, 0.5, -0.5, -0.5).intersected(bar);
                QVERIFY2(overlap.isEmpty(),
                         qPrintable(QStringLiteral("%1: box %2,%3 %4x%5 over bar %6,%7 %8x%9")
                                        .arg(where)
                                        .arg(box.x())
                                        .arg(box.y())
                                        .arg(box.width())
                                        .arg(box.height())
                                        .arg(bar.x())
                                        .arg(bar.y())
                                        .arg(bar.width())
                                        .arg(bar.height())));
            }
        }
    }

    // The texts of the info box stand inside it and, on each line, at least
    // the 8-pixel column gap apart: no value runs into the next column's
    // label, in whichever layout the plot takes.
    static void verifyTextsApart(const ChartPanelWidget& widget, const QRectF& box, const QString& where) {
        QList<QRectF> texts = widget.infoTextAreas();
        QVERIFY2(!texts.isEmpty(), qPrintable(where));
        std::sort(texts.begin(), texts.end(), [](const QRectF& a, const QRectF& b) {
            return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
        });
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QVERIFY2(box.contains(texts[i]), qPrintable(where));
            if (i == 0 || texts[i].top() != texts[i - 1].top()) continue;
            const double gap = texts[i].left() - texts[i - 1].right();
            QVERIFY2(gap >= 8 - 1e-9, qPrintable(QStringLiteral("%1: %2 px between texts %3 and %4")
                                                     .arg(where)
                                                     .arg(gap)
                                                     .arg(i - 1)
                                                     .arg(i)));
        }
    }

    // The bar under panel x (twips) in logical pixels: its slot, (row + 1/2)
    // to (row + 3/2) bar steps, across; from its low to its high, or from
    // zero to its value in an indicator panel, placed on the panel's scale
    // (top, bottom, plot height) as the drawers place values.
    static QRectF barUnder(const ShownBars& bars, const PanelScaleRow& scale, const QtSurface& surface,
                           double x) {
        const int row = static_cast<int>(std::floor(x / bars.barStep - 0.5));
        const TrendRow& r = bars.table.rows.at(static_cast<std::size_t>(row));
        double from = 0;
        double to = 0;
        switch (bars.content) {
            case PanelContent::Price:
                from = r.low.value();
                to = r.high.value();
                break;
            case PanelContent::Macd:
                to = r.secondaryTrend.value_or(0) - r.mainTrend.value_or(0);
                break;
            case PanelContent::Volume:
                to = r.volume.value();
                break;
        }
        const double top = scale[0].value();
        const double bottom = scale[1].value_or(0);
        const double height = scale[2].value();
        const auto y = [&](double value) { return (value - bottom) * height / (top - bottom); };
        return QRectF(surface.toPixels({(row + 0.5) * bars.barStep, y(to)}),
                      surface.toPixels({(row + 1.5) * bars.barStep, y(from)}))
            .normalized();
    }

    // The price labels start at the panel's left edge and must end before the
    // 50-twip grid tick: the widest price, printed as the panels print it, fits.
    void priceLabelsFitTheirMargin() {
        const QtSurface& surface = m_window->panel(0)->surface();
        QFont font = baseFont();
        font.setPixelSize(qRound(10 * surface.logicalDpi() / 72.0));
        const double label = QFontMetricsF(font).horizontalAdvance(QStringLiteral(" 99999.99 "));
        const double margin =
            surface.twipsScale().exactPixels({double(m_window->session().layout.leftMargin)});
        const double tick = surface.twipsScale().exactPixels({50});
        QVERIFY2(label <= margin - tick, qPrintable(QStringLiteral("%1 > %2").arg(label).arg(margin - tick)));
    }

    // A resize draws the view on screen larger: the same security, the same
    // single-period view and the same watchlist scroll.
    void resizeKeepsTheViewAndTheScroll() {
        for (const char* item : {"munINX1", "munINX2", "munINX3", "munINX4"}) {
            trigger(QString::fromLatin1(item));
            trigger(QStringLiteral("munDM"));
        }
        resizeTo(QSize(1000, 700));
        trigger(QStringLiteral("munZQT1"));  // 周线: price, trend difference and volume of week bars
        QScrollBar* scroll = m_window->watchlistScrollBar();
        const int scrolled = std::min(3, scroll->maximum());
        QVERIFY(scrolled > 1);
        scroll->setValue(scrolled);
        const std::string symbol = m_window->session().security.symbol;
        const int downloads = m_window->downloadsStarted();

        resizeTo(QSize(1300, 900));

        QCOMPARE(m_window->session().security.symbol, symbol);
        QCOMPARE(m_window->session().settings.periodLabel, std::string("周线"));
        for (int panel = 0; panel < 3; ++panel) {
            const ShownBars& bars = *m_window->session().shown[panel];
            QCOMPARE(bars.length.kind, PeriodKind::Week);
            // Drawn again at the new size.
            QCOMPARE(bars.frame.plotWidth, m_window->panel(panel)->widthTwips() -
                                               m_window->session().layout.leftMargin -
                                               m_window->session().layout.rightMargin);
        }
        QCOMPARE(m_window->session().shown[1]->content, PanelContent::Macd);
        QCOMPARE(scroll->value(), scrolled);
        // Nothing downloaded again: the view was drawn from the bars it keeps.
        QCOMPARE(m_window->downloadsStarted(), downloads);
    }

    // "600000" then Enter typed on a chart panel faster than the lookup takes
    // the focus: every key reaches the lookup in order, and Enter opens 浦发银行.
    void keysTypedInABurstReachTheLookup() {
        ChartPanelWidget* panel = m_window->panel(0);
        panel->setFocus();
        // Sent straight to the panel, one after the other, as keys arrive
        // before the window system has moved the focus.
        for (const QChar c : QStringLiteral("600000"))
            QTest::sendKeyEvent(QTest::Click, panel, Qt::Key(c.unicode()), QString(c), Qt::NoModifier);
        FrmJp* wizard = m_window->wizard();
        QVERIFY(wizard);
        QCOMPARE(wizard->lineEdit()->text(), QStringLiteral("600000"));
        QTest::sendKeyEvent(QTest::Click, panel, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
        waitForView();
        QCOMPARE(m_window->session().security.symbol, std::string("sh600000"));
        QCOMPARE(m_window->session().security.name, std::string("浦发银行"));
    }
};

ZORVIK_QTEST_MAIN(ReadingBarsWindowTest)
#include "reading_bars_window_test.moc"
