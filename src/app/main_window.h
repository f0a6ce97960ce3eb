#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_preferences.h"
#include "barstore/bar_store.h"
#include "barstore/use_marker.h"
#include "feed/older_page_download.h"
#include "feed/series_download.h"
#include "feed/series_feed.h"
#include "lookup/code_directory.h"
#include "market/settings.h"
#include "market/trading_clock.h"
#include "qt/qt_prompter.h"
#include "views/chart_session.h"
#include "views/views.h"
#include "watchlist/watchlist.h"
#include "watchlist/watchlist_panel.h"

class QAction;
class QLabel;
class QMenu;
class QScrollBar;

namespace zorvik {

class ChartArea;
class ChartPanelWidget;
class WatchlistWidget;
class FrmJp;
class FrmAI;
class FrmPic;
class FrmAB;
class FrmScan;

/// What the main window needs from outside; tests pass their own.
struct MainWindowDeps {
    Settings settings;
    Fetcher* network = nullptr;    ///< the market services
    Prompter* prompter = nullptr;  ///< message boxes
    /// Downloads a URL; a value only for a complete HTTP 200 reply.
    std::function<std::optional<std::string>(const std::string&)> download;
    /// The time now; empty: the system clock. Tests set the trading-session clock with it.
    std::function<UnixSeconds()> clock{};
    /// Limits of the bar store's connection (tests bound its size).
    BarStoreOptions storeOptions{};
    /// How often, in milliseconds, the window asks the clock whether an
    /// automatic refresh is due.
    int autoRefreshTickMs = 1000;
};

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
    bool viewRunning() const { return m_feed && m_feed->viewDownloading(); }
    /// Number of views whose every panel has been refreshed (or needed no
    /// refresh) and drawn; tests wait on it.
    int viewsDrawn() const { return m_viewsDrawn; }
    /// Number of panel downloads started so far.
    int downloadsStarted() const { return m_feed ? m_feed->downloadsStarted() : 0; }
    /// The text of the status line at the bottom of the window.
    QString statusText() const;
    /// Whether the bar store is in use this run.
    bool hasStore() const { return m_store != nullptr; }
    const Watchlist& watchlist() const { return m_watchlist; }
    const CodeDirectory& codeDirectory() const { return m_directory; }
    WatchlistWidget* watchlistPanel() const { return m_watchlistPanel; }
    QScrollBar* watchlistScrollBar() const { return m_scrollBar; }
    FrmJp* wizard() const;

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
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct MenuItem;
    /// Every item of the menu bar and its drop-downs, in order.
    std::vector<MenuItem> menuItems();
    void buildMenus();
    void startUp();
    /// The code directory: dmjx.txt when it is there; else the bundled one
    /// while the directory host's is downloaded in the background.
    void loadDirectory();
    void requestLayout();
    void layoutPass();
    void captionTitleItem();
    /// Draws a view at once from the bars kept for its panels, then starts
    /// the background refresh of every panel not refreshed within a minute.
    void runView(ViewPlan plan);
    /// Asks the feed to refresh the series on screen (every one when `force`)
    /// and starts the downloads it gives.
    void refreshPanels(bool force);
    void startDownloads();
    /// A panel nears the oldest stored bar of `series`: a page of older bars
    /// is asked for in the background.
    void askOlderBars(const SeriesKey& series);
    /// A page of older bars came back: the feed takes it; the view is drawn
    /// again when its bars changed.
    void onOlderPage(OlderPageReply reply);
    /// A download came back: the feed takes it; the view is drawn again when
    /// it shows the series and its bars changed.
    void onPanelReply(SeriesReply reply);
    /// Draws every panel of the view on screen from the bars kept for it, in
    /// panel order. `keepCrosshair`: the hairs stay where the mouse left them.
    void drawView(bool keepCrosshair);
    /// Panels with nothing to draw say that their bars are on the way.
    void showDownloadNotices();
    void finishViewWhenDone();
    /// Takes the store of an opening and says what became of it.
    void takeStore(StoreOpening opening);
    /// Replaces the store when a read or write found it damaged, and says
    /// which series were dropped for unsound rows.
    void keepStoreSound();
    /// After an unclean exit of a copy of the program, checks the whole
    /// store once, in the background, and replaces it when damaged.
    void checkStoreAfterUncleanExit();
    void updateStatus();
    void onAutoRefreshTick();
    UnixSeconds now() const;
    void savePreferences();
    /// Shows the record `step` rows below (above, when negative) the marked one.
    void pageWatchlist(int step);
    /// Runs a multi-period view other than GPSJ, then captions the title item.
    void runCaptionedView(ViewPlan plan);
    /// Makes `security` current, shows its multi-period view and captions the title item.
    void showSecurity(const CurrentSecurity& security);
    void chooseIndex(int item);
    void chooseMinutePeriod(int item);
    void chooseDayPeriod(int item);

    void drawWatchlist();
    void onWatchlistPressed(double yTwips);
    void addToWatchlist();
    void deleteFromWatchlist();
    void openWizard(const QString& typed);
    void onWizardPick(const CurrentSecurity& security);
    void saveSnapshot();
    void openPictures();
    void openEvaluation();
    void openScan();
    void openAbout();

    MainWindowDeps m_deps;
    ChartSession m_session;
    std::unique_ptr<BarStore> m_store;
    std::unique_ptr<StoreUseMarker> m_storeMarker;  ///< removed at a clean close
    bool m_storeCheckStarted = false;
    AppPreferences m_preferences;
    std::atomic<bool> m_closing{false};  ///< set at close: downloads under way end at once
    QThreadPool m_downloads;
    QTimer m_autoRefresh;
    QLabel* m_statusLine = nullptr;

    std::unique_ptr<SeriesFeed> m_feed;         ///< the refresh of the series; made once the store is open
    ViewPlan m_plan;                            ///< the view on screen
    QString m_storeNote;                        ///< said once: what became of the store at start
    QString m_persistentNote;                   ///< said always: no store this run
    std::optional<std::string> m_markedSymbol;  ///< the watchlist record marked last
    std::optional<int> m_deletedRow;            ///< shown row of the record deleted last
    std::array<ChartPanelWidget*, 3> m_panels{};
    ChartArea* m_chart = nullptr;  ///< the crosshair, info boxes and keys of the panels
    WatchlistWidget* m_watchlistPanel = nullptr;
    QScrollBar* m_scrollBar = nullptr;
    Watchlist m_watchlist;
    int m_watchlistTop = 0;
    WatchlistRows m_watchlistRows;
    CodeDirectory m_directory;
    QPointer<FrmJp> m_wizard;
    QPointer<FrmAI> m_evaluation;
    QPointer<FrmPic> m_pictures;
    QPointer<FrmAB> m_about;
    QPointer<FrmScan> m_scan;
    QAction* m_munDM = nullptr;
    QAction* m_autoRefreshItem = nullptr;
    QAction* m_timeLinkItem = nullptr;
    bool m_layoutQueued = false;
    /// The first layout, once the window is exposed, has shown the start-up view.
    bool m_laidOut = false;
    int m_viewsDrawn = 0;
};

}  // namespace zorvik
