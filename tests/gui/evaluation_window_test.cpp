/*
 * Tests FrmAI::open, which opens one evaluation window kept in a QPointer slot, draws the
 * evaluation table into PIC_AI and hands the text list to a clipboard callback, or to the system
 * clipboard when none is given. Each test builds a table, opens the window through the slot and
 * checks its caption, geometry, picture pixels, clipboard text and vote counts. When the slot
 * still holds a window, opening again reuses it and changes only the caption. Because cleanup
 * closes and destroys every top-level window, each test starts with no evaluation window open.
 */
#include "evaluation/evaluation_window.h"

#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QtTest>

#include "support/qt_closed_windows.h"
#include "support/qt_test_main.h"

namespace zorvik {
namespace {

using qtest::destroyClosedWindows;
using qtest::twipsToPixels;

const CurrentSecurity kIndex{"000001", "sh000001", "上证指数"};
const CurrentSecurity kShares{"600519", "sh600519", "贵州茅台"};
const QString kCaptionTail = QStringLiteral(" 多周期 多维度\u3000趋势测评");

// Nine trends below the price of 11, all rising; row r has the value 10 + r/10.
EvaluationTable risingBelowPrice() {
    const char* labels[9] = {"30分钟 主趋势", "30分钟 次趋势", "30分钟 MA60",
                             "60分钟 主趋势", "60分钟 次趋势", "60分钟 MA60",
                             "日线 主趋势",   "日线 次趋势",   "日线 MA60"};
    EvaluationTable t;
    // Row r holds 10.0 + r × 0.1, so row 0 is 10.0 and row 8 is 10.8, each with direction 1.0,
    // shown as ↑. Row 9 is the price, 11.0, with direction 0.0, which the clipboard text shows
    // with no arrow.
    for (int r = 0; r < 9; ++r) t[r] = {10.0 + r * 0.1, 1.0, labels[r]};
    t[9] = {11.0, 0.0, "现价"};
    return t;
}

// Highest first: the price, then the trends from row 8 down to row 0.
const QString kRisingClipboard = QStringLiteral(
    "上证指数000001 多周期 多维度\u3000趋势测评\n\r"
    "11.000 现价\r"
    "10.800↑ 日线 MA60\r"
    "10.700↑ 日线 次趋势\r"
    "10.600↑ 日线 主趋势\r"
    "10.500↑ 60分钟 MA60\r"
    "10.400↑ 60分钟 次趋势\r"
    "10.300↑ 60分钟 主趋势\r"
    "10.200↑ 30分钟 MA60\r"
    "10.100↑ 30分钟 次趋势\r"
    "10.000↑ 30分钟 主趋势\r");

// Only top-level FrmAI windows count, so a reopen that made a second window, or a close that left
// one behind, shows up here.
int openEvaluationWindows() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<FrmAI*>(w)) ++count;
    return count;
}

}  // namespace

class EvaluationWindowTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        // Closing alone may leave the windows alive; destroyClosedWindows removes them so the next
        // test's count and slot start empty.
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        destroyClosedWindows();
    }

    void opensDrawsFillsClipboardAndCaptions() {
        QStringList clipboard;
        QPointer<FrmAI> slot;
        // The lambda collects each clipboard text instead of touching the system clipboard; open
        // also stores the window in slot.
        FrmAI* window = FrmAI::open(slot, nullptr, risingBelowPrice(), kIndex,
                                    [&](const QString& text) { clipboard << text; });
        QVERIFY(window != nullptr);
        QCOMPARE(slot.data(), window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("上证指数000001") + kCaptionTail);
        QCOMPARE(clipboard, QStringList{kRisingClipboard});

        // Window shape: fixed design size, no minimise or maximise button,
        // centred on the screen.
        QCOMPARE(window->size(), QSize(twipsToPixels(7395), twipsToPixels(7155)));
        QCOMPARE(window->PIC_AI->geometry(), QRect(0, 0, twipsToPixels(7335), twipsToPixels(7095)));
        QVERIFY(!(window->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY((window->geometry().center() - screenCentre).manhattanLength() <= 2);

        // The picture: 18 bull votes make the whole bar red; outside it the
        // background. Sample points in twips: (1800, 4100) on the bar,
        // (6000, 6500) below everything.
        const QImage picture = window->PIC_AI->picture();
        // This point and the one at (3500, 4100) lie on the bar; the point at (6000, 6500) lies
        // below everything and must show the background.
        QCOMPARE(picture.pixelColor(twipsToPixels(1800), twipsToPixels(4100)), QColor(255, 0, 0));
        QCOMPARE(picture.pixelColor(twipsToPixels(3500), twipsToPixels(4100)), QColor(255, 0, 0));
        QCOMPARE(picture.pixelColor(twipsToPixels(6000), twipsToPixels(6500)), QColor(40, 40, 40));
        QCOMPARE(window->list().bullCount, 18);
    }

    void systemClipboardKeepsLineEndsExactly() {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QPointer<FrmAI> slot;
        // With no callback, the list replaces "before" on the system clipboard, and the exact
        // comparison checks that the mixed \n\r and \r line ends come back unchanged.
        FrmAI::open(slot, nullptr, risingBelowPrice(), kIndex);
        QCOMPARE(QGuiApplication::clipboard()->text(), kRisingClipboard);
    }

    void missingTableShowsEmptyRows() {
        QStringList clipboard;
        QPointer<FrmAI> slot;
        FrmAI::open(slot, nullptr, std::nullopt, kIndex, [&](const QString& text) { clipboard << text; });
        QString expected = QStringLiteral("上证指数000001") + kCaptionTail + QStringLiteral("\n\r");
        // Without a table, each of the ten rows reads "0.000 " with no arrow or label, and no
        // votes are cast either way.
        for (int i = 0; i < 10; ++i) expected += QStringLiteral("0.000 \r");
        QCOMPARE(clipboard, QStringList{expected});
        QCOMPARE(slot->list().bullCount, 0);
        QCOMPARE(slot->list().bearCount, 0);
    }

    void openingAgainOnlyBringsTheSameWindowForward() {
        int clipboardCalls = 0;
        auto count = [&](const QString&) { ++clipboardCalls; };
        QPointer<FrmAI> slot;
        FrmAI* first = FrmAI::open(slot, nullptr, risingBelowPrice(), kIndex, count);
        const QImage before = first->PIC_AI->picture();

        EvaluationTable changed = risingBelowPrice();
        // Every row is turned to falling, so a redraw would change the picture; equality with
        // `before` shows the window was not redrawn.
        for (EvaluationRow& row : changed) row.direction = -1.0;
        FrmAI* second = FrmAI::open(slot, nullptr, changed, kShares, count);

        QCOMPARE(second, first);
        QCOMPARE(openEvaluationWindows(), 1);
        QCOMPARE(clipboardCalls, 1);  // not redrawn, clipboard untouched
        QCOMPARE(first->PIC_AI->picture(), before);
        QCOMPARE(first->windowTitle(), QStringLiteral("贵州茅台600519") + kCaptionTail);
    }

    void escapeClosesAndOtherKeysDoNot() {
        QPointer<FrmAI> slot;
        FrmAI::open(slot, nullptr, risingBelowPrice(), kIndex, [](const QString&) {});
        for (Qt::Key key : {Qt::Key_A, Qt::Key_Return, Qt::Key_Space, Qt::Key_F11}) {
            // After each key, closed windows are destroyed, so a key that closed the window would
            // leave the slot null.
            QTest::keyClick(slot->PIC_AI, key);
            destroyClosedWindows();
            QVERIFY2(slot && slot->isVisible(), qPrintable(QStringLiteral("closed by key %1").arg(key)));
        }
        // Escape closes the window; once it is destroyed, the QPointer turns null, so the next
        // open builds a new window and calls the callback again.
        QTest::keyClick(slot->PIC_AI, Qt::Key_Escape);
        destroyClosedWindows();
        QVERIFY(slot.isNull());
        QCOMPARE(openEvaluationWindows(), 0);

        // The next opening loads a new window.
        QStringList clipboard;
        FrmAI::open(slot, nullptr, risingBelowPrice(), kIndex,
                    [&](const QString& text) { clipboard << text; });
        QVERIFY(slot);
        QCOMPARE(clipboard.size(), 1);
    }
};

}  // namespace zorvik

ZORVIK_QTEST_MAIN(zorvik::EvaluationWindowTest)
#include "evaluation_window_test.moc"
