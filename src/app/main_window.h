#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/alert_runner.h"
#include "app/alert_window.h"
#include "app/app_preferences.h"
#include "app/feed_runner.h"
#include "app/main_window_deps.h"
#include "app/main_window_layout.h"
#include "app/menu_bar.h"
#include "app/quote_runner.h"
#include "app/side_windows.h"
#include "app/watchlist_area.h"
#include "scan/qt_scan_runner.h"
#include "views/chart_session.h"
#include "views/views.h"

class QAction;
class QLabel;
class QScrollBar;
class QToolBar;

namespace zorvik {

class ChartArea;
class TrendWatch;
class ChartPanelWidget;
class WatchlistWidget;
class FrmJp;

/// The main window FrmMain: watchlist at the left, three chart panels at the
/// right, the menu bar on top. Owns the ChartSession.
class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmMain(MainWindowDeps deps);
    ~FrmMain() override;

    ChartSession& session() { return m_session; }
    ChartPanelWidget* panel(int index) const { return m_panels[index]; }
    /// True while downloads of the panels on screen are queued or run.
    bool viewRunning() const { return m_runner.feed().viewDownloading(); }
    /// Number of views whose every panel has been refreshed (or needed no
    /// refresh) and drawn; tests wait on it.
    int viewsDrawn() const { return m_viewsDrawn; }
    /// Number of panel downloads started so far.
    int downloadsStarted() const { return m_runner.feed().downloadsStarted(); }
    /// The text of the status line at the bottom of the window.
    QString statusText() const;
    /// The quotes at the right of the status line, as plain text.
    QString quoteStatusText() const;
    /// The quote refresh, for what it shows.
    const QuoteRunner& quotes() const { return m_quotes; }
    WatchlistArea& watchlistArea() const { return *m_watchlistArea; }
    /// Whether the bar store is in use this run.
    bool hasStore() const { return m_runner.store().hasStore(); }
    const Watchlist& watchlist() const { return m_watchlistArea->watchlist(); }
    const CodeDirectory& codeDirectory() const { return m_sideWindows.directory(); }
    WatchlistWidget* watchlistPanel() const;
    QScrollBar* watchlistScrollBar() const;
    FrmJp* wizard() const;
    /// The 画线工具 tool bar, hidden until its menu item or Alt+F12 shows it.
    QToolBar* drawingToolBar() const { return m_drawingBar; }
    ChartArea& chartArea() const { return *m_chart; }
    /// The alerts, their record and their delivery.
    AlertRunner& alerts() const { return *m_alerts; }
    /// The alert window; null until first opened.
    AlertWindow* alertWindow() const { return m_alertWindow; }

    /// Writes the watchlist to my.txt in the data folder: after every change,
    /// at close and when the session manager asks for the data (logout). A
    /// failure leaves the old file in place and is not reported.
    void saveWatchlist();

    /// Design size of the window in twips, before it is maximised.
    static constexpr int kDesignWidthTwips = 14415;
    static constexpr int kDesignHeightTwips = 10440;

signals:
    void viewFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    /// Every item of the menu bar and its drop-downs, in order.
    std::vector<MenuItem> menuItems();
    void buildMenus();
    /// Checks the 设置 items as the preferences read at start say.
    void showPreferencesInMenus();
    void startUp();
    /// Places the watchlist and the panels; the first pass shows the start-up
    /// view, a later one draws the view on screen again at the new size.
    void layoutPass(bool first);
    void captionTitleItem();
    /// Draws a view at once from the bars kept for its panels, then starts
    /// the background refresh of every panel not refreshed within a minute.
    void runView(ViewPlan plan);
    /// Refreshes the series on screen (every one when `force`) in the background.
    void refreshPanels(bool force);
    /// A download came back: the view is drawn again when it shows the
    /// series and its bars changed.
    void onReplyTaken(bool onScreen, bool changed);
    /// A page of older bars came back: the view is drawn again when its bars changed.
    void onOlderPageTaken(bool onScreen, bool changed);
    /// Draws every panel of the view on screen from the bars kept for it, in
    /// panel order. `keepCrosshair`: the hairs stay where the mouse left them.
    void drawView(bool keepCrosshair);
    /// Panels with nothing to draw say that their bars are on the way; at
    /// their oldest bar, that older bars are loading or why they failed.
    void showDownloadNotices();
    void finishViewWhenDone();
    void updateStatus();
    void onAutoRefreshDue();
    void savePreferences();
    /// The symbols whose quotes are wanted: the watchlist's rows on screen
    /// (with the quote columns shown), the two indices of the status line and
    /// the security on screen.
    void updateWantedQuotes();
    /// A reply of the quote service came back.
    void onQuotesTaken(bool changed);
    /// The quotes at the right of the status line, and "行情离线（原因）".
    void updateQuoteStatus();
    /// The bars of a day series as drawn: in a session, with the newest bar
    /// made to agree with a newer quote (a provisional bar); `version` is
    /// what ChartArea::takeBars is given for them.
    const BarTable& drawnBars(const SeriesKey& series, int& version);
    /// 设置/显示行情 changed: lays the window out again, which shows or hides the quote columns.
    void showQuoteColumns(bool on);
    /// Runs a multi-period view other than GPSJ, then captions the title item.
    void runCaptionedView(ViewPlan plan);
    /// Makes `security` current, shows its multi-period view and captions the title item.
    void showSecurity(const CurrentSecurity& security);
    void chooseIndex(int item);
    void chooseMinutePeriod(int item);
    void chooseDayPeriod(int item);

    void addToWatchlist();
    void deleteFromWatchlist();
    void saveSnapshot();
    void openEvaluation();
    /// Where scans and background checks read and download bars, each on
    /// connections of their own.
    ScanRunnerSetup scanSetup();
    void openScan();

    /// The 画线工具 tool bar: a checkable action per tool and 磁吸.
    void buildDrawingToolBar();
    void toggleDrawingToolBar();
    /// The menu of the selected drawing: colour, width, dashed, lock, delete, 删除本股全部画线.
    void showDrawingMenu(const QPoint& global);
    /// Draws again after the drawings changed (the bars did not).
    void drawingsChanged(bool changed);

    /// The alerts: made with the window, read from the store at start,
    /// checked with every quote reply and trend seen on completed bars.
    void startAlerts();
    /// The store was found damaged and moved aside to `file`: its alerts
    /// are still readable there; the user is told and asked whether to copy
    /// them into the new store, whose alerts are shown from then on.
    void offerMovedAsideAlerts(const std::filesystem::path& file);
    void openAlerts();
    /// Shows the alerts of the security on screen on its panels, and the
    /// alert window's tables.
    void showAlerts();
    void showAlertRecord();
    /// The quote the alerts take as their first observation: the one shown, else the stored one.
    std::optional<Quote> knownQuote(const std::string& symbol);
    /// Sets a level through `attempt` with direction `kind`; a level the
    /// price (`lastKnown`) is already past is refused with the core's words,
    /// and the other direction offered. True when a level was set.
    bool setLevel(AlertKind kind, double level, const std::optional<Quote>& lastKnown,
                  const std::function<AlertOutcome(AlertKind)>& attempt);
    /// Sets a price alert on `symbol` (see setLevel).
    void setPriceAlert(const std::string& symbol, AlertKind kind, double level);
    /// The menu of a price panel at `price`: 在此价位设预警.
    void showPriceMenu(double price, const QPoint& global);
    void moveAlertLevel(std::int64_t id, double price);
    void setTrendAlerts(const std::vector<std::string>& symbols);
    void setTrendAlertsForWatchlist();
    void addAlert();
    void editAlert(std::int64_t id);
    /// Says why a change was not made; true when it was.
    bool done(const AlertOutcome& outcome);
    /// The trend alerts of the security on screen see the completed bars of
    /// the periods its view shows.
    void checkTrendOnScreen();
    /// After each bar closes, the trend alerts of the securities not on
    /// screen are checked in the background.
    void checkTrendsWhenBarsClose();

    MainWindowDeps m_deps;
    ChartSession m_session;
    AppPreferences m_preferences;
    QLabel* m_statusLine = nullptr;

    FeedRunner m_runner;
    QuoteRunner m_quotes;
    QLabel* m_quoteLine = nullptr;
    /// Provisional day bars as last drawn, by series: the feed's bars version
    /// and the quote version they were made from, the version given for them
    /// (negative, so never one of the feed's) and the bars.
    struct Provisional {
        int barsVersion = 0;
        int quoteVersion = 0;
        int version = 0;
        BarTable bars;
    };
    std::map<SeriesKey, Provisional> m_provisional;
    int m_nextProvisionalVersion = -1;
    ViewPlan m_plan;  ///< the view on screen
    std::array<ChartPanelWidget*, 3> m_panels{};
    ChartArea* m_chart = nullptr;  ///< the panels as windows onto their series: crosshair, keys, zoom, scroll
    WatchlistArea* m_watchlistArea = nullptr;
    QAction* m_munDM = nullptr;
    QAction* m_autoRefreshItem = nullptr;
    QAction* m_timeLinkItem = nullptr;
    QAction* m_showQuotesItem = nullptr;
    QAction* m_alertSoundItem = nullptr;
    AlertRunner* m_alerts = nullptr;
    QPointer<AlertWindow> m_alertWindow;
    TrendWatch* m_trendWatch = nullptr;
    QTimer m_barCloseTick;
    UnixSeconds m_trendsCheckedAt = 0;  ///< the bar close (latestBarClose) the last background check followed
    QToolBar* m_drawingBar = nullptr;
    int m_viewsDrawn = 0;
    LayoutPasses m_layout;
    /// Last, so that it goes first: the scan's threads read this window's clock and settings.
    SideWindows m_sideWindows;
};

}  // namespace zorvik
