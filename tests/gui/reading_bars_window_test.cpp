#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/chart_panel_widget.h"
#include "app/main_window.h"
#include "app/watchlist_widget.h"
#include "lookup/wizard_window.h"
#include "qt/base_font.h"
#include "support/fixture_market.h"
#include "support/qt_fixture_window.h"
#include "support/qt_recording_prompter.h"

using namespace zorvik;

// Reading bars in the real main window at the sizes users run it: the info
// box stays inside the plot and clear of the bar it describes, the price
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
    void infoBoxStaysInThePlotAndOffTheBar_data() {
        QTest::addColumn<QSize>("window");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("3840x2160 at scale 2") << QSize(1920, 1080);
    }

    void infoBoxStaysInThePlotAndOffTheBar() {
        QFETCH(QSize, window);
        resizeTo(window);
        for (int panel = 0; panel < 3; ++panel) {
            ChartPanelWidget* widget = m_window->panel(panel);
            const ShownBars& bars = *m_window->session().shown[panel];
            const QtSurface& surface = widget->surface();
            // The plot in logical pixels: from its top-left to its bottom-right corner.
            const QRectF plot(surface.toPixels({0, bars.frame.plotHeight}),
                              surface.toPixels({bars.frame.plotWidth, 0}));
            QVERIFY(plot.height() > 0);
            const double slot = surface.twipsScale().exactPixels({bars.barStep});
            // The pointer at the left edge, a quarter, the middle and the right end of the plot.
            for (double share : {0.01, 0.25, 0.5, 0.99}) {
                const QPointF at(plot.left() + share * plot.width(), plot.center().y());
                moveMouse(panel, at);
                const QRectF box = widget->infoBoxArea();
                QVERIFY2(!box.isEmpty(), qPrintable(QStringLiteral("panel %1 at %2").arg(panel).arg(share)));
                // Inside the plot, no line cut off, the date and at least one field shown.
                QVERIFY2(plot.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box),
                         qPrintable(QStringLiteral("panel %1 at %2").arg(panel).arg(share)));
                // Clear of the bar under the pointer, its slot either side of
                // the hair, where the plot has room for that on one side; else
                // on the side farther from it.
                const QString where = QStringLiteral("panel %1 at %2").arg(panel).arg(share);
                const bool roomLeft = plot.left() + box.width() + slot <= at.x() + 0.5;
                const bool roomRight = plot.right() - box.width() - slot >= at.x() - 0.5;
                if (roomLeft || roomRight) {
                    QVERIFY2(box.right() <= at.x() - slot + 0.5 || box.left() >= at.x() + slot - 0.5,
                             qPrintable(where));
                } else {
                    const bool leftHalf = at.x() <= plot.center().x();
                    QVERIFY2(leftHalf ? box.right() >= plot.right() - 0.5 : box.left() <= plot.left() + 0.5,
                             qPrintable(where));
                }
            }
        }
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

QTEST_MAIN(ReadingBarsWindowTest)
#include "reading_bars_window_test.moc"
