#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/qt_waiting_fetcher.h"
#include "lookup/code_directory.h"
#include "market/settings.h"
#include "qt/qt_prompter.h"
#include "views/chart_session.h"
#include "views/views.h"
#include "watchlist/watchlist.h"
#include "watchlist/watchlist_panel.h"

class QAction;
class QMenu;
class QScrollBar;

namespace zorvik {

class ChartPanelWidget;
class WatchlistWidget;
class FrmJp;
class FrmAI;
class FrmPic;
class FrmAB;

/// What the main window needs from outside; tests pass their own.
struct MainWindowDeps {
    Settings settings;
    Fetcher* network = nullptr;    ///< the market services
    Prompter* prompter = nullptr;  ///< message boxes
    /// Downloads a URL; a value only for a complete HTTP 200 reply.
    std::function<std::optional<std::string>(const std::string&)> download;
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
    /// True while a view is loading and drawing.
    bool viewRunning() const { return m_busy; }
    /// Number of views drawn so far; tests wait on it.
    int viewsDrawn() const { return m_viewsDrawn; }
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
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    QAction* addBarItem(const QString& objectName, const QString& caption);
    void startUp();
    void requestLayout();
    void layoutPass();
    void captionTitleItem();
    /// Runs a view unless one is running; afterwards repaints the panels and
    /// carries out a layout or close that arrived during the load.
    void runView(const std::function<void(ChartSession&, ViewTarget&)>& view);
    void onMouseMoved(int panel, double x, double y);
    /// Runs a multi-period view other than GPSJ, then captions the title item.
    void runCaptionedView(void (*view)(ChartSession&, ViewTarget&));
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
    void openAbout();

    MainWindowDeps m_deps;
    QtWaitingFetcher m_waitingFetcher;
    ChartSession m_session;
    std::array<ChartPanelWidget*, 3> m_panels{};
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
    QAction* m_munDM = nullptr;

    bool m_busy = false;
    bool m_layoutQueued = false;
    bool m_layoutAfterView = false;
    bool m_closeAfterView = false;
    int m_viewsDrawn = 0;
};

}  // namespace zorvik
