/*
 * Drives the lookup window FrmJp with real key presses over a seven-record directory and checks
 * what its text box, list and picked signal show. Before each test, init builds a fresh window on
 * a shown main window and sends every picked security into m_picks. After each test, cleanup
 * deletes that window through a QPointer. The pointer is already null when a test has made the
 * window destroy itself. openWith gets the first typed text and the main window's frame, the way a
 * key press on the main window would open it. The last test only prints timings over the bundled
 * directory.
 */
#include "lookup/wizard_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "lookup/code_directory.h"
#include "lookup/embedded_directory.h"
#include "support/qt_test_main.h"

namespace zorvik {
namespace {

// Records chosen for the tests: 399001 and 399006 share the prefix "3990", 000002 stores its
// letter code in lower case so the upper-cased key "S" must not match it, and 300750 has a blank
// inside its name.
const CodeDirectory kDirectory = {
    {"000001", "平安银行", "PAYH"}, {"399001", "深证成指", "SZCZ"}, {"399006", "创业板指", "CYBZ"},
    {"600519", "贵州茅台", "GZMT"}, {"601398", "工商银行", "GSYH"}, {"000002", "万科A", "szcz"},
    {"300750", "A B", "AB"},
};

// Collects every row's text in order, so a whole list can be checked with one QCOMPARE.
QStringList entries(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
    return texts;
}

}  // namespace

class WizardWindowTest : public QObject {
    Q_OBJECT

private:
    QWidget m_mainWindow;
    // A QPointer because closeBoxDestroysTheWindow expects the window to delete itself; the
    // pointer then turns null and the delete in cleanup does nothing.
    QPointer<FrmJp> m_wizard;
    // Every security emitted by picked, in order; cleared in init so counts are per test.
    std::vector<CurrentSecurity> m_picks;

    QRect mainFrame() const { return m_mainWindow.frameGeometry(); }

    // Clearing first makes the typed keys the box's whole text instead of being added after the
    // opening character.
    void typeInto(const QString& text) {
        m_wizard->lineEdit()->clear();
        QTest::keyClicks(m_wizard->lineEdit(), text);
    }

private slots:
    void init() {
        m_mainWindow.setGeometry(40, 30, 1000, 700);
        m_mainWindow.show();
        m_picks.clear();
        // A new window each test, since a hidden window keeps its text and list and would carry
        // them into the next test.
        m_wizard = new FrmJp(&m_mainWindow, kDirectory);
        connect(m_wizard, &FrmJp::picked, this, [this](const CurrentSecurity& s) { m_picks.push_back(s); });
    }

    void cleanup() { delete m_wizard; }

    void typedCharacterOpensWithMatchesAndFirstSelected() {
        // "6" is a code prefix only of 600519 and 601398; no letter code starts with 6, so exactly
        // these two rows appear, in directory order.
        m_wizard->openWith(QStringLiteral("6"), mainFrame());
        QVERIFY(m_wizard->isVisible());
        QCOMPARE(m_wizard->windowTitle(), QStringLiteral("键盘精灵"));
        QCOMPARE(m_wizard->lineEdit()->text(), QStringLiteral("6"));
        QCOMPARE(m_wizard->lineEdit()->cursorPosition(), 1);
        QCOMPARE(entries(m_wizard->list()), (QStringList{QStringLiteral("600519 贵州茅台 GZMT"),
                                                         QStringLiteral("601398 工商银行 GSYH")}));
        QCOMPARE(m_wizard->list()->currentRow(), 0);
        QVERIFY(m_wizard->list()->currentItem()->isSelected());
    }

    void lettersAreUpperCasedAndMatchUpperCaseLetterCodesOnly() {
        // The lower-case "s" comes back as "S", which matches the letter code SZCZ but not the
        // "szcz" stored for 000002.
        m_wizard->openWith(QStringLiteral("s"), mainFrame());
        QCOMPARE(m_wizard->lineEdit()->text(), QStringLiteral("S"));
        const QStringList onlySzcz{QStringLiteral("399001 深证成指 SZCZ")};
        QCOMPARE(entries(m_wizard->list()), onlySzcz);

        // Letters typed into the box are written back as capitals, cursor at the end.
        typeInto(QStringLiteral("sz"));
        QCOMPARE(m_wizard->lineEdit()->text(), QStringLiteral("SZ"));
        QCOMPARE(m_wizard->lineEdit()->cursorPosition(), 2);
        QCOMPARE(entries(m_wizard->list()), onlySzcz);
    }

    void upDownStayInsideTheListAndEnterPicksAndHides() {
        m_wizard->openWith(QStringLiteral("3"), mainFrame());
        // "39901" is a prefix of no code (399001 has "0" where the key has "1"), so the list
        // empties; one Backspace back to "3990" restores both 399 records.
        typeInto(QStringLiteral("39901"));
        QCOMPARE(m_wizard->list()->count(), 0);
        QTest::keyClick(m_wizard->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(m_wizard->lineEdit()->text(), QStringLiteral("3990"));
        QCOMPARE(entries(m_wizard->list()), (QStringList{QStringLiteral("399001 深证成指 SZCZ"),
                                                         QStringLiteral("399006 创业板指 CYBZ")}));

        QListWidget* list = m_wizard->list();
        // Down from row 0 reaches row 1 and then stops at the last row; Up stops at row 0, and
        // neither arrow changes the text.
        QTest::keyClick(m_wizard->lineEdit(), Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QTest::keyClick(m_wizard->lineEdit(), Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QTest::keyClick(m_wizard->lineEdit(), Qt::Key_Up);
        QCOMPARE(list->currentRow(), 0);
        QTest::keyClick(m_wizard->lineEdit(), Qt::Key_Up);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(m_wizard->lineEdit()->text(), QStringLiteral("3990"));

        // Return picks row 0; the symbol gets "sz" because the code begins with 3.
        QTest::keyClick(m_wizard->lineEdit(), Qt::Key_Return);
        QCOMPARE(m_picks.size(), 1u);
        QCOMPARE(m_picks[0].code, std::string("399001"));
        QCOMPARE(m_picks[0].symbol, std::string("sz399001"));
        QCOMPARE(m_picks[0].name, std::string("深证成指"));
        // A live pointer here shows Return hid the window rather than deleting it.
        QVERIFY(m_wizard && m_wizard->isHidden());
        // Hidden, not destroyed: text and list stay for the next opening.
        QCOMPARE(m_wizard->lineEdit()->text(), QStringLiteral("3990"));
        QCOMPARE(m_wizard->list()->count(), 2);
    }

    void reopeningWithTheSameTextStartsAtTheFirstEntry() {
        m_wizard->openWith(QStringLiteral("6"), mainFrame());
        QTest::keyClick(m_wizard->lineEdit(), Qt::Key_Down);
        // Picks row 1, 601398, so the reopening below must show that the selection goes back to
        // row 0.
        QTest::keyClick(m_wizard->lineEdit(), Qt::Key_Return);
        QCOMPARE(m_picks.size(), 1u);
        QCOMPARE(m_picks[0].symbol, std::string("sh601398"));
        m_wizard->openWith(QStringLiteral("6"), mainFrame());
        QVERIFY(m_wizard->isVisible());
        QCOMPARE(m_wizard->list()->currentRow(), 0);
    }

    // Each row opens with text that matches no record. Escape, carriage return and backspace typed
    // on a panel arrive as characters and stay in the box unchanged. The last row opens with "6"
    // and backspaces it away to leave an empty box.
    void emptyListsIgnoreEnter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("textAfter");
        QTest::newRow("escape on a panel") << QStringLiteral("\x1b") << QStringLiteral("\x1b");
        QTest::newRow("enter on a panel") << QStringLiteral("\r") << QStringLiteral("\r");
        QTest::newRow("backspace on a panel") << QStringLiteral("\b") << QStringLiteral("\b");
        QTest::newRow("text deleted") << QStringLiteral("6") << QString();
    }

    void emptyListsIgnoreEnter() {
        QFETCH(QString, typed);
        QFETCH(QString, textAfter);
        m_wizard->openWith(typed, mainFrame());
        // An empty expected text marks the row that removes its opening character.
        if (textAfter.isEmpty()) {
            QTest::keyClick(m_wizard->lineEdit(), Qt::Key_Backspace);
        }
        QCOMPARE(m_wizard->lineEdit()->text(), textAfter);
        QCOMPARE(m_wizard->list()->count(), 0);
        QCOMPARE(m_wizard->list()->currentRow(), -1);
        // With nothing selected (row -1), neither Return nor Down may emit picked or hide the
        // window.
        QTest::keyClick(m_wizard->lineEdit(), Qt::Key_Return);
        QTest::keyClick(m_wizard->lineEdit(), Qt::Key_Down);
        QVERIFY(m_picks.empty());
        QVERIFY(m_wizard->isVisible());
    }

    void nameWithABlankKeepsItsFirstPart() {
        // "a" becomes "A", which only the letter code AB starts with. Keypad Enter picks like
        // Return, and the name "A B" comes back as "A" because the picked entry is cut at blanks.
        m_wizard->openWith(QStringLiteral("a"), mainFrame());
        QCOMPARE(entries(m_wizard->list()), QStringList{QStringLiteral("300750 A B AB")});
        QTest::keyClick(m_wizard->lineEdit(), Qt::Key_Enter);
        QCOMPARE(m_picks.size(), 1u);
        QCOMPARE(m_picks[0].code, std::string("300750"));
        QCOMPARE(m_picks[0].symbol, std::string("sz300750"));
        QCOMPARE(m_picks[0].name, std::string("A"));
    }

    void opensAtTheBottomRightOfTheMainWindow() {
        const QRect main(100, 50, 1200, 900);
        m_wizard->openWith(QStringLiteral("6"), main);
        const QRect frame = m_wizard->frameGeometry();
        // Lengths are given in 1440ths of an inch and turned into pixels with the window's logical
        // DPI. At 96 dpi, for example, the gap is lround(33.3) = 33 and the size is 299 by 307.
        const int gap = static_cast<int>(std::lround(500 * m_wizard->logicalDpiX() / 1440.0));
        // The right edge meets the main window's right edge, and the bottom sits one gap above its
        // bottom.
        QCOMPARE(frame.x() + frame.width(), main.x() + main.width());
        QCOMPARE(frame.y() + frame.height(), main.y() + main.height() - gap);
        QCOMPARE(m_wizard->size(),
                 QSize(static_cast<int>(std::lround(4485 * m_wizard->logicalDpiX() / 1440.0)),
                       static_cast<int>(std::lround(4605 * m_wizard->logicalDpiX() / 1440.0))));
        QVERIFY(m_wizard->windowFlags().testFlag(Qt::Tool));
        QVERIFY(!m_wizard->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!m_wizard->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    }

    void keysInTheListGoBackToTheTextBox() {
        m_wizard->openWith(QStringLiteral("6"), mainFrame());
        // Focus checks mean nothing until the wizard is the active window, so this waits for
        // activation first.
        QVERIFY(QTest::qWaitForWindowActive(m_wizard));
        QCOMPARE(QApplication::focusWidget(), m_wizard->lineEdit());
        m_wizard->list()->setFocus();
        // A Down key sent to the list leaves the row at 0 and puts focus back in the text box.
        QTest::keyClick(m_wizard->list(), Qt::Key_Down);
        QCOMPARE(m_wizard->list()->currentRow(), 0);
        QCOMPARE(QApplication::focusWidget(), m_wizard->lineEdit());
    }

    void closeBoxDestroysTheWindow() {
        m_wizard->openWith(QStringLiteral("6"), mainFrame());
        m_wizard->close();
        // The window is destroyed only after close returns, so QTRY_VERIFY keeps handling events
        // until the pointer turns null.
        QTRY_VERIFY(m_wizard.isNull());
    }

    // Prints the time from a text change to the filled list for the key "6"
    // over the bundled directory; a figure to read, not a limit.
    void searchAndFillOverTheBundledDirectory() {
        const CodeDirectory directory = parseDirectoryFile(zorvik_embedded_directory());
        // A window of its own on the stack, over the bundled directory; init's window stays as it
        // is for cleanup.
        FrmJp wizard(&m_mainWindow, directory);
        wizard.openWith(QStringLiteral("6"), mainFrame());
        std::vector<qint64> fill;
        std::vector<qint64> shown;
        // 21 rounds so that index 10 of the sorted times is the median. Each round first sets "0"
        // and lets its events run, so setting "6" is a real change. fill times setText alone, and
        // shown adds the event processing that lays out and paints the list.
        for (int round = 0; round < 21; ++round) {
            wizard.lineEdit()->setText(QStringLiteral("0"));
            QCoreApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            wizard.lineEdit()->setText(QStringLiteral("6"));
            fill.push_back(timer.nsecsElapsed());
            QCoreApplication::processEvents();
            shown.push_back(timer.nsecsElapsed());
        }
        std::ranges::sort(fill);
        std::ranges::sort(shown);
        qInfo(
            "directory %zu records; key \"6\": %d entries; median of 21: search+fill %.2f ms, "
            "with layout and paint %.2f ms",
            directory.size(), wizard.list()->count(), fill[10] / 1e6, shown[10] / 1e6);
        // The bundled directory has more than a thousand codes starting with 6, and the first one
        // is still selected.
        QVERIFY(wizard.list()->count() > 1000);
        QCOMPARE(wizard.list()->currentRow(), 0);
    }
};

}  // namespace zorvik

ZORVIK_QTEST_MAIN(zorvik::WizardWindowTest)
#include "wizard_window_test.moc"
