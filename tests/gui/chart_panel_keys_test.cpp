#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/chart_panel_widget.h"
#include "app/main_window.h"
#include "lookup/wizard_window.h"
#include "support/qt_recording_prompter.h"

using namespace zorvik;

namespace chart_panel_keys {

// No market: every download fails at once, so the window starts on panels
// without bars and no key waits for the network.
class NoMarket final : public Fetcher {
public:
    std::string FetchText(const std::string&, Charset) override { return {}; }
};

}  // namespace chart_panel_keys

// What a key typed on a chart panel of the real main window does: a character
// opens the keyboard wizard with it; keys without a character do nothing.
class ChartPanelKeysTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dataDir;
    chart_panel_keys::NoMarket m_network;
    RecordingPrompter m_prompter;
    std::unique_ptr<FrmMain> m_window;

private slots:
    void initTestCase() {
        Settings settings;
        settings.sinaUrl = settings.tencentUrl = "http://127.0.0.1:9";
        settings.dataDir = m_dataDir.path().toStdString();
        m_window = std::make_unique<FrmMain>(
            MainWindowDeps{settings, &m_network, &m_prompter,
                           [](const std::string&) { return std::optional<std::string>(); }});
        m_window->resize(1200, 800);
        m_window->show();
        QTRY_VERIFY(m_window->viewsDrawn() >= 1 && !m_window->viewRunning() && m_window->isEnabled());
    }

    // Every key starts from the main window alone, without a wizard.
    void init() {
        delete m_window->wizard();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void cleanupTestCase() { m_window.reset(); }

    void keyOnAChartPanel_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");  // the character the key produces, if any
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("wizardText");

        const int none = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        // A character opens the wizard with it, upper-cased.
        QTest::newRow("digit") << 0 << int(Qt::Key_6) << "6" << none << true << "6";
        QTest::newRow("small letter") << 1 << int(Qt::Key_S) << "s" << none << true << "S";
        QTest::newRow("capital with Shift") << 2 << int(Qt::Key_A) << "A" << shift << true << "A";
        QTest::newRow("full stop") << 0 << int(Qt::Key_Period) << "." << none << true << ".";
        QTest::newRow("blank") << 1 << int(Qt::Key_Space) << " " << none << true << " ";
        // Enter, Escape and Backspace carry a control character, and open it too.
        QTest::newRow("Enter") << 2 << int(Qt::Key_Return) << "\r" << none << true << "\r";
        QTest::newRow("Escape") << 0 << int(Qt::Key_Escape) << "\x1b" << none << true << "\x1b";
        QTest::newRow("Backspace") << 1 << int(Qt::Key_Backspace) << "\b" << none << true << "\b";
        // Keys without a character do nothing.
        QTest::newRow("Left") << 0 << int(Qt::Key_Left) << "" << none << false << "";
        QTest::newRow("Right") << 1 << int(Qt::Key_Right) << "" << none << false << "";
        QTest::newRow("Up") << 2 << int(Qt::Key_Up) << "" << none << false << "";
        QTest::newRow("Down") << 0 << int(Qt::Key_Down) << "" << none << false << "";
        QTest::newRow("F10") << 1 << int(Qt::Key_F10) << "" << none << false << "";
        QTest::newRow("F12") << 2 << int(Qt::Key_F12) << "" << none << false << "";
        QTest::newRow("Shift alone") << 0 << int(Qt::Key_Shift) << "" << shift << false << "";
        QTest::newRow("Control alone")
            << 1 << int(Qt::Key_Control) << "" << int(Qt::ControlModifier) << false << "";
        QTest::newRow("Alt alone") << 2 << int(Qt::Key_Alt) << "" << int(Qt::AltModifier) << false << "";
        QTest::newRow("Meta alone") << 0 << int(Qt::Key_Meta) << "" << int(Qt::MetaModifier) << false << "";
    }

    void keyOnAChartPanel() {
        QFETCH(int, panel);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(bool, opens);
        QFETCH(QString, wizardText);

        ChartPanelWidget* target = m_window->panel(panel);
        target->setFocus();
        QCOMPARE(QApplication::focusWidget(), target);
        const int viewsBefore = m_window->viewsDrawn();
        const qsizetype messagesBefore = m_prompter.messages.size();
        const CurrentSecurity security = m_window->session().security;

        QTest::sendKeyEvent(QTest::Click, target, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));

        FrmJp* wizard = m_window->wizard();
        if (opens) {
            QVERIFY(wizard && wizard->isVisible());
            QCOMPARE(wizard->lineEdit()->text(), wizardText);
        } else {
            QVERIFY(!wizard);
            // Nothing else either: no view, no message, no menu, the focus stays.
            QCOMPARE(m_window->viewsDrawn(), viewsBefore);
            QVERIFY(!m_window->viewRunning());
            QCOMPARE(m_prompter.messages.size(), messagesBefore);
            QCOMPARE(m_window->menuBar()->activeAction(), nullptr);
            QCOMPARE(QApplication::focusWidget(), target);
        }
        QCOMPARE(m_window->session().security.symbol, security.symbol);
    }
};

QTEST_MAIN(ChartPanelKeysTest)
#include "chart_panel_keys_test.moc"
