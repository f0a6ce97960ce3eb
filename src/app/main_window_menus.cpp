/*
 * Builds the main window's menu bar from one table of MenuItem entries and keeps its check boxes
 * in step with AppPreferences. menuItems lists the entries in bar order, each bound to a FrmMain
 * action. buildMenus passes them to buildMenuBar with the drop-down captions and a callback that
 * stores, saves and applies a toggled preference, then finds the checkable actions by object name.
 * showPreferencesInMenus dereferences those actions, so buildMenus has to run first.
 */
#include <QAction>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QToolBar>
#include <utility>

#include "app/chart_area.h"
#include "app/main_window.h"
#include "app/menu_bar.h"
#include "app/menu_tables.h"

namespace zorvik {

// Drop-downs reach the bar in the order of their first item, so this list's order is the bar's
// order; munDM sits on the bar itself, with its caption left empty here.
std::vector<MenuItem> FrmMain::menuItems() {
    std::vector<MenuItem> items{{{}, QStringLiteral("munDM"), {}, {}, [this] { addToWatchlist(); }}};
    // k runs over the five rows of kIndexItems; only rows 0 and 1 get a key (F3, F4), and the rest
    // get an empty QKeySequence, which sets no shortcut.
    for (int k = 0; k < 5; ++k) {
        const QKeySequence key = k == 0 ? Qt::Key_F3 : k == 1 ? Qt::Key_F4 : QKeySequence();
        items.push_back({QStringLiteral("munZS"), QStringLiteral("munINX%1").arg(k),
                         QString::fromUtf8(kIndexItems[k].caption), key, [this, k] { chooseIndex(k); }});
    }
    items.push_back(
        {{}, QStringLiteral("munSAP"), QStringLiteral("保存图形"), {}, [this] { saveSnapshot(); }});
    items.push_back({{}, QStringLiteral("munPIC"), QStringLiteral("图形管理"), {}, [this] {
                         m_sideWindows.openPictures();
                     }});
    // One item per row of kMinuteItems (four) and kDayItems (three); k is captured by value, so
    // each item passes its own row.
    for (int k = 0; k < 4; ++k)
        items.push_back(
            {{}, QStringLiteral("munZQ%1").arg(k), QString::fromUtf8(kMinuteItems[k].label), {}, [this, k] {
                 chooseMinutePeriod(k);
             }});
    for (int k = 0; k < 3; ++k)
        items.push_back(
            {{}, QStringLiteral("munZQT%1").arg(k), QString::fromUtf8(kDayItems[k].caption), {}, [this, k] {
                 chooseDayPeriod(k);
             }});
    // Held once so the bar items and the F6 to F8 shortcuts run the same plans.
    const std::function<void()> gpsj = [this] { runView(planGPSJ()); };
    const std::function<void()> zqsx = [this] { runCaptionedView(planZQSX()); };
    const std::function<void()> stsj = [this] { runCaptionedView(planSTSJ()); };
    items.push_back({{}, QStringLiteral("munSX0"), QStringLiteral("分时三图"), {}, gpsj});
    items.push_back({{}, QStringLiteral("munSX1"), QStringLiteral("日周月线"), {}, zqsx});
    items.push_back({{}, QStringLiteral("munSX2"), QStringLiteral("超短周期"), {}, stsj});
    items.push_back(
        {{}, QStringLiteral("munDEL"), QStringLiteral("删除记录"), {}, [this] { deleteFromWatchlist(); }});
    items.push_back(
        {{}, QStringLiteral("munAI"), QStringLiteral("趋势测评"), {}, [this] { openEvaluation(); }});
    // The shortcut list repeats actions of the bar under function keys.
    const std::tuple<const char*, QKeySequence, std::function<void()>> shortcuts[] = {
        {"保存图形", Qt::Key_F1, [this] { saveSnapshot(); }},
        {"图形管理", Qt::Key_F2, [this] { m_sideWindows.openPictures(); }},
        {"日线", Qt::Key_F5, [this] { chooseDayPeriod(0); }},
        {"分时三图", Qt::Key_F6, gpsj},
        {"日周月线", Qt::Key_F7, zqsx},
        {"超短周期", Qt::Key_F8, stsj},
        {"加入自选", Qt::Key_F9, [this] { addToWatchlist(); }},
        {"趋势测评", Qt::Key_F11, [this] { openEvaluation(); }},
        {"画线工具", QKeySequence(Qt::ALT | Qt::Key_F12), [this] { toggleDrawingToolBar(); }},
        {"预警", QKeySequence(Qt::CTRL | Qt::Key_J), [this] { openAlerts(); }},
    };
    // index numbers the ten shortcut entries munKJJ0 to munKJJ9, all in the munKJ drop-down; their
    // captions are UTF-8 bytes, hence fromUtf8.
    int index = 0;
    for (const auto& [caption, key, act] : shortcuts)
        items.push_back({QStringLiteral("munKJ"), QStringLiteral("munKJJ%1").arg(index++),
                         QString::fromUtf8(caption), key, act});
    items.push_back(
        {{}, QStringLiteral("munAbout"), QStringLiteral("关于"), {}, [this] { m_sideWindows.openAbout(); }});
    // A drop-down, since a checkable item on the bar itself shows no check mark.
    items.push_back({QStringLiteral("munSZ"),
                     QStringLiteral("munZDSX"),
                     QStringLiteral("自动刷新"),
                     {},
                     {},
                     &AppPreferences::autoRefresh});
    // Like 自动刷新, these entries have no act: buildMenuBar makes them checkable, and they take
    // effect only through the toggled callback of buildMenus.
    items.push_back({QStringLiteral("munSZ"),
                     QStringLiteral("munSJLD"),
                     QStringLiteral("时间联动"),
                     {},
                     {},
                     &AppPreferences::timeLinked});
    items.push_back({QStringLiteral("munSZ"),
                     QStringLiteral("munXSHQ"),
                     QStringLiteral("显示行情"),
                     {},
                     {},
                     &AppPreferences::showQuotes});
    items.push_back({QStringLiteral("munSZ"),
                     QStringLiteral("munYJSY"),
                     QStringLiteral("预警声音"),
                     {},
                     {},
                     &AppPreferences::alertSound});
    // The 画线 drop-down before the last item of the bar, 自选扫描.
    items.push_back(
        {QStringLiteral("munHX"), QStringLiteral("munHXGJ"), QStringLiteral("画线工具"), {}, [this] {
             // No key here, since Alt+F12 belongs to the 快捷键 entry and Qt triggers neither of two
             // actions that share a shortcut in one window.
             toggleDrawingToolBar();
         }});
    // Undo, redo and delete each hand their result to drawingsChanged; Ctrl+Z, Ctrl+Y and Delete
    // are bound only here.
    items.push_back({QStringLiteral("munHX"), QStringLiteral("munHXUndo"), QStringLiteral("撤销画线"),
                     QKeySequence(Qt::CTRL | Qt::Key_Z),
                     [this] { drawingsChanged(m_chart->drawingTools().undo()); }});
    items.push_back({QStringLiteral("munHX"), QStringLiteral("munHXRedo"), QStringLiteral("重做画线"),
                     QKeySequence(Qt::CTRL | Qt::Key_Y),
                     [this] { drawingsChanged(m_chart->drawingTools().redo()); }});
    items.push_back({QStringLiteral("munHX"), QStringLiteral("munHXDel"), QStringLiteral("删除画线"),
                     QKeySequence(Qt::Key_Delete),
                     [this] { drawingsChanged(m_chart->drawingTools().deleteSelected()); }});
    // The window entry carries no key: Ctrl+J is the 快捷键 list's.
    items.push_back(
        {QStringLiteral("munYJ"), QStringLiteral("munYJCK"), QStringLiteral("预警窗口"), {}, [this] {
             openAlerts();
         }});
    items.push_back({QStringLiteral("munYJ"),
                     QStringLiteral("munYJDQ"),
                     QStringLiteral("为当前证券设趋势预警"),
                     {},
                     [this] { setTrendAlerts({m_session.security.symbol}); }});
    items.push_back({QStringLiteral("munYJ"),
                     QStringLiteral("munYJZX"),
                     QStringLiteral("为自选股设趋势预警"),
                     {},
                     [this] { setTrendAlertsForWatchlist(); }});
    items.push_back({{}, QStringLiteral("munScan"), QStringLiteral("自选扫描"), {}, [this] { openScan(); }});
    return items;
}

void FrmMain::buildMenus() {
    const std::map<QString, QString> menuCaptions{{QStringLiteral("munZS"), QStringLiteral("主要指数")},
                                                  {QStringLiteral("munKJ"), QStringLiteral("快捷键")},
                                                  {QStringLiteral("munSZ"), QStringLiteral("设置")},
                                                  {QStringLiteral("munHX"), QStringLiteral("画线")},
                                                  {QStringLiteral("munYJ"), QStringLiteral("预警")}};
    // The callback gets the member pointer of the toggled item, writes the new state through it
    // and saves at once; only showQuotes and alertSound also act immediately.
    buildMenuBar(*menuBar(), *this, menuItems(), menuCaptions, [this](bool AppPreferences::*field, bool on) {
        m_preferences.*field = on;
        savePreferences();
        if (field == &AppPreferences::showQuotes) showQuoteColumns(on);
        if (field == &AppPreferences::alertSound) m_alerts->setSoundEnabled(on);
    });
    // These look up the object names buildMenuBar set; findChild gives null when no action has
    // that name.
    m_munDM = findChild<QAction*>(QStringLiteral("munDM"));
    m_autoRefreshItem = findChild<QAction*>(QStringLiteral("munZDSX"));
    m_timeLinkItem = findChild<QAction*>(QStringLiteral("munSJLD"));
    m_showQuotesItem = findChild<QAction*>(QStringLiteral("munXSHQ"));
    m_alertSoundItem = findChild<QAction*>(QStringLiteral("munYJSY"));
}

void FrmMain::showPreferencesInMenus() {
    // Set without saving the preferences they were read from.
    QAction* magnet = m_drawingBar->findChild<QAction*>(QStringLiteral("magnet"));
    // The magnet is applied directly because the check box below changes with its signals blocked,
    // so no toggled handler runs.
    m_chart->drawingTools().setMagnet(m_preferences.magnet);
    for (auto [item, on] :
         {std::pair{m_autoRefreshItem, m_preferences.autoRefresh},
          std::pair{m_timeLinkItem, m_preferences.timeLinked},
          std::pair{m_showQuotesItem, m_preferences.showQuotes}, std::pair{magnet, m_preferences.magnet},
          std::pair{m_alertSoundItem, m_preferences.alertSound}}) {
        // Blocking toggled keeps the buildMenus callback from saving again, or calling
        // showQuoteColumns or setSoundEnabled, while the stored values are only shown.
        QSignalBlocker quiet(item);
        item->setChecked(on);
    }
}

// item is a row of kIndexItems, 0 to 4 as menuItems passes it.
void FrmMain::chooseIndex(int item) {
    showSecurity(
        CurrentSecurity{kIndexItems[item].code, kIndexItems[item].symbol, kIndexItems[item].caption});
}

// The row goes into the session settings before planning, so the plan reads it; for example, item
// 2 sets minuteScale 30 and periodLabel 30分钟.
void FrmMain::chooseMinutePeriod(int item) {
    m_session.settings.minuteScale = kMinuteItems[item].scale;
    m_session.settings.periodLabel = kMinuteItems[item].label;
    runView(planHQSJ(m_session.settings));
}

// For example, item 1 sets dayScale "week" and periodLabel 周线, leaving minuteScale unchanged.
void FrmMain::chooseDayPeriod(int item) {
    m_session.settings.dayScale = kDayItems[item].scale;
    m_session.settings.periodLabel = kDayItems[item].label;
    runView(planZQTX(m_session.settings));
}

}  // namespace zorvik
