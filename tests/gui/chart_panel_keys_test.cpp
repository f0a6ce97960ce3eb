#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/chart_panel_widget.h"
#include "app/main_window.h"
#include "chart/bar_slots.h"
#include "lookup/wizard_window.h"
#include "support/fixture_market.h"
#include "support/qt_fixture_window.h"
#include "support/qt_recording_prompter.h"
#include "support/qt_test_main.h"

using namespace zorvik;

namespace chart_panel_keys {

enum class Outcome { OpensWizard, Nothing };

}  // namespace chart_panel_keys

Q_DECLARE_METATYPE(chart_panel_keys::Outcome)

using chart_panel_keys::Outcome;

// What a key typed on a chart panel of the real main window does: a character
// opens the keyboard wizard with it; ←/→/Home/End read the bars, ↑/↓ zoom, Esc
// hides the readouts, Page Up/Down page the watchlist; other keys do nothing.
class ChartPanelKeysTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dataDir;
    FixtureMarket m_network;
    RecordingPrompter m_prompter;
    std::unique_ptr<FrmMain> m_window;

    void waitForView() { QTRY_VERIFY(!m_window->viewRunning() && m_window->isEnabled()); }

    void press(int panel, Qt::Key key) {
        ChartPanelWidget* target = m_window->panel(panel);
        target->setFocus();
        QTest::keyClick(target, key);
    }

    void trigger(const QString& objectName) {
        QAction* item = m_window->findChild<QAction*>(objectName);
        QVERIFY(item);
        item->trigger();
        waitForView();
    }

    // The row of panel 0 the vertical hair stands on, from its x.
    std::optional<int> hairRow() const {
        const ShownBars& bars = *m_window->session().shown[0];
        const HairLine& hair = m_window->session().results.overlays[0].vertical;
        if (!hair.visible || hair.space != HairSpace::Panel) return std::nullopt;
        return barUnderX(hair.from.x, bars.barStep, static_cast<int>(bars.table.rows.size()));
    }

    // The symbols of the watchlist in its shown order, top row first.
    QStringList shownSymbols() const {
        QStringList symbols;
        const auto& records = m_window->watchlist().records();
        for (auto it = records.rbegin(); it != records.rend(); ++it)
            symbols << QString::fromStdString(it->symbol);
        return symbols;
    }

private slots:
    void initTestCase() {
        m_window = fixtureWindow(m_dataDir.path(), m_network, m_prompter);
        QTRY_VERIFY(m_window->viewsDrawn() >= 1 && !m_window->viewRunning() && m_window->isEnabled());
        for (const auto& shown : m_window->session().shown) QVERIFY(shown && shown->table.rows.size() > 10);
    }

    // Every key starts from the main window alone, without a wizard or a chosen bar.
    void init() {
        delete m_window->wizard();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        press(0, Qt::Key_Escape);
    }

    void cleanupTestCase() { m_window.reset(); }

    // Changed from the earlier table: Escape no longer opens the wizard, and
    // Left/Right/Home/End/Page Up/Page Down have their own tests below; Up
    // and Down zoom the chart (see the chart history test).
    void typedKey_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");  // the character the key produces, if any
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("wizardText");

        const int none = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        const Outcome opens = Outcome::OpensWizard;
        const Outcome nothing = Outcome::Nothing;
        // A character opens the wizard with it, upper-cased.
        QTest::newRow("digit") << 0 << int(Qt::Key_6) << "6" << none << opens << "6";
        QTest::newRow("small letter") << 1 << int(Qt::Key_S) << "s" << none << opens << "S";
        QTest::newRow("capital with Shift") << 2 << int(Qt::Key_A) << "A" << shift << opens << "A";
        QTest::newRow("full stop") << 0 << int(Qt::Key_Period) << "." << none << opens << ".";
        QTest::newRow("blank") << 1 << int(Qt::Key_Space) << " " << none << opens << " ";
        // Enter and Backspace carry a control character, and open it too.
        QTest::newRow("Enter") << 2 << int(Qt::Key_Return) << "\r" << none << opens << "\r";
        QTest::newRow("Backspace") << 1 << int(Qt::Key_Backspace) << "\b" << none << opens << "\b";
        // Escape carries one too, but is the chart's: with nothing shown it changes nothing.
        QTest::newRow("Escape") << 0 << int(Qt::Key_Escape) << "\x1b" << none << nothing << "";
        // Keys without a character do nothing.
        QTest::newRow("F10") << 1 << int(Qt::Key_F10) << "" << none << nothing << "";
        QTest::newRow("F12") << 2 << int(Qt::Key_F12) << "" << none << nothing << "";
        QTest::newRow("Shift alone") << 0 << int(Qt::Key_Shift) << "" << shift << nothing << "";
        QTest::newRow("Control alone")
            << 1 << int(Qt::Key_Control) << "" << int(Qt::ControlModifier) << nothing << "";
        QTest::newRow("Alt alone") << 2 << int(Qt::Key_Alt) << "" << int(Qt::AltModifier) << nothing << "";
        QTest::newRow("Meta alone") << 0 << int(Qt::Key_Meta) << "" << int(Qt::MetaModifier) << nothing << "";
    }

    void typedKey() {
        QFETCH(int, panel);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(Outcome, outcome);
        QFETCH(QString, wizardText);

        ChartPanelWidget* target = m_window->panel(panel);
        target->setFocus();
        QCOMPARE(QApplication::focusWidget(), target);
        const int viewsBefore = m_window->viewsDrawn();
        const qsizetype messagesBefore = m_prompter.messages.size();
        const CurrentSecurity security = m_window->session().security;
        const auto overlays = m_window->session().results.overlays;

        QTest::sendKeyEvent(QTest::Click, target, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));

        FrmJp* wizard = m_window->wizard();
        if (outcome == Outcome::OpensWizard) {
            QVERIFY(wizard && wizard->isVisible());
            QCOMPARE(wizard->lineEdit()->text(), wizardText);
        } else {
            QVERIFY(!wizard);
            // Nothing else either: no view, no message, no menu, no hair moved, the focus stays.
            QCOMPARE(m_window->viewsDrawn(), viewsBefore);
            QVERIFY(!m_window->viewRunning());
            QCOMPARE(m_prompter.messages.size(), messagesBefore);
            QCOMPARE(m_window->menuBar()->activeAction(), nullptr);
            QVERIFY(m_window->session().results.overlays == overlays);
            QCOMPARE(QApplication::focusWidget(), target);
        }
        QCOMPARE(m_window->session().security.symbol, security.symbol);
    }

    // The keys walk the hair over the bars of the active panel (panel 0: the
    // pointer has not been over any), and every panel shows its bar's box.
    // Panel 0 shows the newest 145 of the fixture's 320 thirty-minute bars:
    // row 0 is its 176th bar, row 144 its newest.
    void barKeys_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("date");  // the first line of the info box
        const QString oldest = QStringLiteral("2026-11-17 周二 15:00");
        const QString newest = QStringLiteral("2026-12-11 周五 15:00");
        QTest::newRow("End") << QList<int>{Qt::Key_End} << 144 << newest;
        QTest::newRow("Home") << QList<int>{Qt::Key_Home} << 0 << oldest;
        QTest::newRow("Left starts at the newest") << QList<int>{Qt::Key_Left} << 144 << newest;
        QTest::newRow("End, Left, Left") << QList<int>{Qt::Key_End, Qt::Key_Left, Qt::Key_Left} << 142
                                         << QStringLiteral("2026-12-11 周五 14:00");
        QTest::newRow("Home, Right") << QList<int>{Qt::Key_Home, Qt::Key_Right} << 1
                                     << QStringLiteral("2026-11-18 周三 10:00");
        // At the oldest shown bar, ← shows the bar before it, where the hair stays.
        QTest::newRow("Home, Left scrolls one bar back")
            << QList<int>{Qt::Key_Home, Qt::Key_Left} << 0 << QStringLiteral("2026-11-17 周二 14:30");
        QTest::newRow("End, Right stops at the newest")
            << QList<int>{Qt::Key_End, Qt::Key_Right} << 144 << newest;
    }

    void barKeys() {
        QFETCH(QList<int>, keys);
        QFETCH(int, row);
        QFETCH(QString, date);

        for (int key : keys) press(1, Qt::Key(key));  // typed on panel 1, read in the active panel 0

        QVERIFY(!m_window->wizard());
        QCOMPARE(hairRow(), std::optional<int>(row));
        const ChartSession& session = m_window->session();
        // The horizontal hair and value box follow the close in the active panel.
        QVERIFY(session.results.overlays[0].horizontal.visible);
        QVERIFY(session.results.overlays[0].box.visible);
        const InfoBox& info = session.results.overlays[0].info;
        QVERIFY(info.visible);
        QCOMPARE(QString::fromStdString(info.lines.front().text), date);
        for (const PanelOverlay& overlay : session.results.overlays) QVERIFY(overlay.info.visible);
    }

    void escapeHidesTheReadouts() {
        press(0, Qt::Key_End);
        QVERIFY(m_window->session().results.overlays[0].info.visible);
        press(2, Qt::Key_Escape);
        QVERIFY(!m_window->wizard());
        for (const PanelOverlay& overlay : m_window->session().results.overlays) {
            QVERIFY(overlay.vertical.visible);
            QVERIFY(!overlay.horizontal.visible);
            QVERIFY(!overlay.box.visible);
            QVERIFY(!overlay.info.visible);
        }
    }

    void pointingAtABarShowsItsBoxInEveryPanel() {
        ChartPanelWidget* panel = m_window->panel(1);
        QTest::mouseMove(panel, QPoint(panel->width() / 2, panel->height() / 2));
        QTRY_VERIFY(m_window->session().results.overlays[1].info.visible);
        for (const PanelOverlay& overlay : m_window->session().results.overlays)
            QVERIFY(overlay.info.visible);
        // The keys now read the panel the pointer was over.
        press(0, Qt::Key_Home);
        // The fixture serves the same thirty-minute bars for every minute scale.
        QCOMPARE(QString::fromStdString(m_window->session().results.overlays[1].info.lines.front().text),
                 QStringLiteral("2026-11-17 周二 15:00"));
        QVERIFY(m_window->session().results.overlays[1].horizontal.visible);
        QVERIFY(!m_window->session().results.overlays[0].horizontal.visible);
    }

    // Paging goes through the watchlist in its shown order and wraps, starting
    // from the top row while none is marked; the records keep their places.
    void pagingTheWatchlist() {
        for (const char* item : {"munINX1", "munINX2", "munINX3"}) {
            trigger(QString::fromLatin1(item));
            trigger(QStringLiteral("munDM"));
        }
        const QStringList order = shownSymbols();
        QCOMPARE(order, (QStringList{"sh000300", "sz399006", "sz399001", "sh000001"}));

        const struct {
            Qt::Key key;
            int row;
        } steps[] = {{Qt::Key_PageDown, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 3},
                     {Qt::Key_PageDown, 0}, {Qt::Key_PageUp, 3},   {Qt::Key_PageUp, 2}};
        for (const auto& step : steps) {
            press(0, step.key);
            waitForView();
            QCOMPARE(QString::fromStdString(m_window->session().security.symbol), order[step.row]);
            QVERIFY(!m_window->wizard());
        }
        QCOMPARE(shownSymbols(), order);
        QCOMPARE(m_window->watchlistScrollBar()->value(), 1);
    }

    // The watchlist keeps at least one record: paging a list of one shows it again.
    void pagingASingleRecordShowsItAgain() {
        while (m_window->watchlist().size() > 1) {
            const WatchRecord record = m_window->watchlist().records().front();
            m_window->session().security = CurrentSecurity{record.code, record.symbol, record.name};
            trigger(QStringLiteral("munDEL"));
        }
        // The newest record, added last, is the one left.
        const std::string only = m_window->watchlist().records().front().symbol;
        QCOMPARE(only, std::string("sh000300"));
        trigger(QStringLiteral("munINX0"));
        press(0, Qt::Key_PageDown);
        waitForView();
        QCOMPARE(m_window->session().security.symbol, only);
    }
};

ZORVIK_QTEST_MAIN(ChartPanelKeysTest)
#include "chart_panel_keys_test.moc"
