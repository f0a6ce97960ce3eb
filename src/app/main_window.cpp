#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

#include "app/chart_panel_widget.h"
#include "app/menu_tables.h"
#include "app/panel_series.h"
#include "app/startup_trace.h"
#include "app/status_text.h"
#include "archive/qt_snapshot.h"
#include "chart/bar_reading.h"
#include "chart/bar_slots.h"
#include "chart/crosshair.h"
#include "qt/twips_scale.h"
#include "scan/scan_targets.h"
#include "scan/scan_window.h"

namespace zorvik {
namespace {

constexpr int kWatchlistWidth = 3255;   // twips
constexpr int kScrollBarWidth = 375;    // twips
constexpr int kHeightAllowance = 1000;  // title bar, menu bar and borders
constexpr int kWidthAllowance = 350;

std::string systemShortDate(const DateTime& d) {
    return QLocale::system().toString(QDate(d.year, d.month, d.day), QLocale::ShortFormat).toStdString();
}

}  // namespace

FrmMain::FrmMain(MainWindowDeps deps)
    : m_deps(std::move(deps)),
      m_runner(m_deps),
      m_sideWindows(this, *m_deps.prompter, m_deps.settings.dataDir) {
    setWindowTitle(QStringLiteral("ZORVIK"));
    m_statusLine = new QLabel(this);
    m_statusLine->setObjectName(QStringLiteral("statusLine"));
    statusBar()->addWidget(m_statusLine, 1);
    statusBar()->setSizeGripEnabled(false);
    auto* central = new QWidget(this);
    central->setAutoFillBackground(true);
    setCentralWidget(central);

    m_watchlistArea = new WatchlistArea(central, m_deps.settings.dataDir / "my.txt");
    connect(m_watchlistArea, &WatchlistArea::recordChosen, this, &FrmMain::showSecurity);
    connect(&m_runner.store(), &StoreKeeper::changed, this, &FrmMain::updateStatus);
    connect(&m_runner, &FeedRunner::replyTaken, this, &FrmMain::onReplyTaken);
    connect(&m_runner, &FeedRunner::autoRefreshDue, this, &FrmMain::onAutoRefreshDue);
    connect(&m_sideWindows, &SideWindows::securityChosen, this, &FrmMain::showSecurity);
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new ChartPanelWidget(i, m_session.results.overlays[i], central);
        connect(m_panels[i], &ChartPanelWidget::mouseMovedTo, this, &FrmMain::onMouseMoved);
        connect(m_panels[i], &ChartPanelWidget::characterTyped, this,
                [this](int, const QString& text) { m_sideWindows.openLookup(text); });
        connect(m_panels[i], &ChartPanelWidget::chartKeyPressed, this, &FrmMain::onChartKey);
        connect(m_panels[i], &ChartPanelWidget::pointerLeft, this, &FrmMain::onPointerLeft);
    }
    buildMenus();
#ifndef QT_NO_SESSIONMANAGER
    // A logout may end the program without a close event.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &FrmMain::saveWatchlist);
#endif
    const TwipsScale scale(*this);
    resize(scale.pixels({kDesignWidthTwips}), scale.pixels({kDesignHeightTwips}));
    startupTrace::mark("window, menus and fonts");
    startUp();
}

FrmMain::~FrmMain() {
    // Before the members go: the pool's tasks post to them.
    m_runner.stop();
}

FrmJp* FrmMain::wizard() const {
    return m_sideWindows.lookup();
}

WatchlistWidget* FrmMain::watchlistPanel() const {
    return m_watchlistArea->panel();
}

QScrollBar* FrmMain::watchlistScrollBar() const {
    return m_watchlistArea->scrollBar();
}

void FrmMain::startUp() {
    // Disabled until the first view has been drawn by the first layout pass.
    setEnabled(false);
    m_watchlistArea->load();
    // The left margin widens where the price labels, measured in the
    // panels' own text face, would not fit it.
    m_session.layout = fitLabelMargin(ChartLayout{800, 300, 80, 1100}, m_panels[0]->surface());
    m_preferences = readPreferences(preferencesPath(m_deps.settings.dataDir));
    m_session.security = m_preferences.lastSecurity;
    {
        QSignalBlocker quiet(m_autoRefreshItem);
        m_autoRefreshItem->setChecked(m_preferences.autoRefresh);
    }
    {
        QSignalBlocker quiet(m_timeLinkItem);
        m_timeLinkItem->setChecked(m_preferences.timeLinked);
    }
    captionTitleItem();
    startupTrace::mark("watchlist and preferences");
    m_sideWindows.loadDirectory(m_deps.settings.directoryUrl, m_deps.download, m_runner.pool());
    startupTrace::mark("code directory");

    m_runner.start();
    startupTrace::mark("store open");
    m_plan = planGPSJ();
}

void FrmMain::savePreferences() {
    m_preferences.lastSecurity = m_session.security;
    writePreferences(preferencesPath(m_deps.settings.dataDir), m_preferences);
}

void FrmMain::captionTitleItem() {
    m_munDM->setText(QString::fromStdString(titleCaption(m_session.security)));
}

void FrmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    requestLayout();
}

void FrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Laid out once the window is on screen: by then a window manager has
    // given a maximised window its size, so the first view is drawn once, at
    // the size it keeps, and no frame shows it at the design size.
    if (windowHandle()) windowHandle()->installEventFilter(this);
}

bool FrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed() &&
        !m_laidOut)
        requestLayout();
    return QMainWindow::eventFilter(watched, event);
}

void FrmMain::requestLayout() {
    // Several resizes in a row (show, then maximise) make one layout pass.
    if (m_layoutQueued) return;
    m_layoutQueued = true;
    QTimer::singleShot(0, this, &FrmMain::layoutPass);
}

void FrmMain::layoutPass() {
    m_layoutQueued = false;
    if (!windowHandle() || !windowHandle()->isExposed()) return;  // the expose lays it out
    const QSize outer = frameGeometry().size();
    const TwipsScale scale(*this);
    const double outerW = scale.twips(outer.width()).value;
    const double outerH = scale.twips(outer.height()).value;
    // A window too small for the panels keeps them at zero size; the view
    // is still loaded and the window enabled.
    // The status line takes its height from the list and the panels.
    const double statusHeight = scale.twips(statusBar()->sizeHint().height()).value;
    const double listHeight = std::max(0.0, outerH - kHeightAllowance - statusHeight);
    m_watchlistArea->place(QRect(0, 0, scale.pixels({kWatchlistWidth}), scale.pixels({listHeight})),
                           scale.pixels({kScrollBarWidth}), !m_laidOut);
    const double panelLeft = kWatchlistWidth + kScrollBarWidth;
    const double panelWidth = std::max(0.0, outerW - kWatchlistWidth - kScrollBarWidth - kWidthAllowance);
    const double panelHeight = listHeight / 3;
    for (int i = 0; i < 3; ++i) {
        int top = scale.pixels({panelHeight * i});
        int bottom = scale.pixels({panelHeight * (i + 1)});
        m_panels[i]->place(QRect(scale.pixels({panelLeft}), top, scale.pixels({panelWidth}), bottom - top));
    }
    // The first layout shows the start-up view; a later one (the user
    // resizing) redraws the view on screen at the new size and keeps the
    // watchlist where it was scrolled.
    if (m_laidOut) {
        drawView(true);
    } else {
        runView(planGPSJ());
        m_laidOut = true;
    }
    setEnabled(true);
    m_runner.store().checkAfterUncleanExit();
}

void FrmMain::runView(ViewPlan plan) {
    m_plan = std::move(plan);
    // A bar chosen in the bars of another view means nothing in this one.
    m_chosenDate.reset();
    m_runner.show(seriesOfPlan(m_plan, m_session.security.symbol));
    drawView(false);
    refreshPanels(false);
    finishViewWhenDone();
}

void FrmMain::drawView(bool keepCrosshair) {
    const std::array<Surface*, 3> surfaces{&m_panels[0]->surface(), &m_panels[1]->surface(),
                                           &m_panels[2]->surface()};
    beginView(m_session, m_plan);
    // Read first, then computed and drawn, so that a start-up trace tells the two apart.
    std::vector<const BarTable*> kept;
    for (const PanelJob& job : m_plan.jobs)
        kept.push_back(&m_runner.bars(seriesOf(job, m_session.security.symbol)));
    startupTrace::mark("bars read");
    for (std::size_t i = 0; i < m_plan.jobs.size(); ++i)
        drawPanelJob(m_session, m_plan, m_plan.jobs[i], *kept[i], surfaces, systemShortDate);
    showDownloadNotices();
    startupTrace::mark("trends and drawing");
    if (!keepCrosshair) hideBarInfo(m_session.results);
    if (keepCrosshair && m_chosenDate) {
        // The chosen bar stays chosen while new bars arrive: found again by its stamp.
        const auto& shown = m_session.shown[static_cast<std::size_t>(m_activePanel)];
        std::optional<int> row;
        if (shown) row = rowStamped(shown->table, *m_chosenDate);
        if (row) {
            showChosenRow(*row);
        } else {
            m_chosenDate.reset();
            hideReadouts(m_session.results);
        }
    } else if (keepCrosshair && m_lastMouse) {
        const auto [panel, x, y] = *m_lastMouse;
        onMouseMoved(int(panel), x, y);
    }
    for (ChartPanelWidget* p : m_panels) p->update();
}

void FrmMain::refreshPanels(bool force) {
    m_runner.refresh(force);
    showDownloadNotices();
    updateStatus();
}

void FrmMain::showDownloadNotices() {
    for (const PanelJob& job : m_plan.jobs) {
        const SeriesKey series = seriesOf(job, m_session.security.symbol);
        const bool waiting = m_runner.downloading(series) && m_runner.bars(series).rows.empty();
        m_panels[job.panel]->setNotice(waiting ? QStringLiteral("正在下载…") : QString());
    }
}

void FrmMain::onReplyTaken(bool onScreen, bool changed) {
    // A reply for a series the view on screen does not show is kept, not drawn.
    if (!onScreen) return;
    if (changed) drawView(true);
    finishViewWhenDone();
}

void FrmMain::finishViewWhenDone() {
    const bool done = !m_runner.viewDownloading();
    // What became of the store is said with the first view only.
    if (done && m_viewsDrawn > 0) m_runner.store().forgetPassingNote();
    updateStatus();
    if (!done) return;
    ++m_viewsDrawn;
    emit viewFinished();
}

QString FrmMain::statusText() const {
    return m_statusLine->text();
}

void FrmMain::updateStatus() {
    m_statusLine->setText(m_runner.statusParts().join(QStringLiteral("；")));
}

void FrmMain::onAutoRefreshDue() {
    if (!m_preferences.autoRefresh || !isEnabled()) return;
    refreshPanels(true);
    if (FrmScan* scan = m_sideWindows.scan(); scan && scan->isVisible()) scan->refresh();
}

void FrmMain::onMouseMoved(int panel, double x, double y) {
    m_lastMouse = std::array<double, 3>{double(panel), x, y};
    m_activePanel = panel;
    m_chosenDate.reset();
    std::array<PanelOuterSize, 3> sizes;
    for (int i = 0; i < 3; ++i) sizes[i] = {m_panels[i]->widthTwips(), m_panels[i]->heightTwips()};
    crosshairMouseMove(m_session.results, panel, x, y, sizes);
    showBarsAt(m_session.results, m_session.shown, panel, x, m_preferences.timeLinked);
    for (ChartPanelWidget* p : m_panels) p->updateOverlay();
}

void FrmMain::onPointerLeft() {
    // Entering the next panel moves the mouse there and shows the boxes again.
    m_lastMouse.reset();
    m_chosenDate.reset();
    hideBarInfo(m_session.results);
    for (ChartPanelWidget* p : m_panels) p->updateOverlay();
}

void FrmMain::onChartKey(int key) {
    if (key == Qt::Key_PageDown || key == Qt::Key_PageUp) {
        m_watchlistArea->page(key == Qt::Key_PageDown ? 1 : -1, m_session.security.symbol);
        return;
    }
    if (key == Qt::Key_Escape) {
        m_lastMouse.reset();
        m_chosenDate.reset();
        hideReadouts(m_session.results);
        for (ChartPanelWidget* p : m_panels) p->updateOverlay();
        return;
    }
    const auto& shown = m_session.shown[static_cast<std::size_t>(m_activePanel)];
    if (!shown) return;
    // From the chosen bar, else from the bar under the pointer.
    std::optional<int> from;
    if (m_chosenDate) {
        from = rowStamped(shown->table, *m_chosenDate);
    } else if (m_lastMouse && int((*m_lastMouse)[0]) == m_activePanel) {
        from = rowUnderX(m_session.shown, m_activePanel, (*m_lastMouse)[1]);
    }
    const BarKey barKey = key == Qt::Key_Left    ? BarKey::Left
                          : key == Qt::Key_Right ? BarKey::Right
                          : key == Qt::Key_Home  ? BarKey::Home
                                                 : BarKey::End;
    if (std::optional<int> row = stepped(from, barKey, shown->rows)) showChosenRow(*row);
}

void FrmMain::showChosenRow(int row) {
    const std::optional<KeyedHair> hair = hairAtRow(m_session.results, m_session.shown, m_activePanel, row);
    if (!hair) return;
    m_chosenDate = m_session.shown[static_cast<std::size_t>(m_activePanel)]->table.rows[row].date;
    std::array<PanelOuterSize, 3> sizes;
    for (int i = 0; i < 3; ++i) sizes[i] = {m_panels[i]->widthTwips(), m_panels[i]->heightTwips()};
    crosshairMouseMove(m_session.results, m_activePanel, hair->x, hair->y.value_or(0), sizes);
    if (!hair->y) {
        // A bar the scale cannot place has no height to read.
        m_session.results.overlays[m_activePanel].horizontal.visible = false;
        m_session.results.overlays[m_activePanel].box.visible = false;
    }
    showBarsAt(m_session.results, m_session.shown, m_activePanel, hair->x, m_preferences.timeLinked);
    for (ChartPanelWidget* p : m_panels) p->updateOverlay();
}

void FrmMain::runCaptionedView(ViewPlan plan) {
    runView(std::move(plan));
    captionTitleItem();
}

void FrmMain::showSecurity(const CurrentSecurity& security) {
    // Records of my.txt and of a downloaded directory are not trusted: only a
    // market symbol may reach a URL or the store.
    if (!isMarketSymbol(security.symbol)) {
        statusBar()->showMessage(QStringLiteral("代码无效：") + QString::fromStdString(security.symbol),
                                 10000);
        return;
    }
    m_session.security = security;
    captionTitleItem();
    savePreferences();
    runView(planGPSJ());
}

void FrmMain::chooseIndex(int item) {
    showSecurity(
        CurrentSecurity{kIndexItems[item].code, kIndexItems[item].symbol, kIndexItems[item].caption});
}

void FrmMain::chooseMinutePeriod(int item) {
    m_session.settings.minuteScale = kMinuteItems[item].scale;
    m_session.settings.periodLabel = kMinuteItems[item].label;
    runView(planHQSJ(m_session.settings));
}

void FrmMain::chooseDayPeriod(int item) {
    m_session.settings.dayScale = kDayItems[item].scale;
    m_session.settings.periodLabel = kDayItems[item].label;
    runView(planZQTX(m_session.settings));
}

void FrmMain::saveWatchlist() {
    m_watchlistArea->save();
}

void FrmMain::addToWatchlist() {
    if (!m_watchlistArea->add(m_session.security)) m_deps.prompter->inform(this, QStringLiteral("已经加入!"));
}

void FrmMain::deleteFromWatchlist() {
    m_watchlistArea->remove(m_session.security.symbol);
}

void FrmMain::saveSnapshot() {
    const SnapshotOutcome outcome = SAPC({&m_panels[0]->surface().pixmap(), &m_panels[1]->surface().pixmap(),
                                          &m_panels[2]->surface().pixmap()},
                                         logicalDpiX(), m_session.security, m_session.settings.periodLabel,
                                         m_session.bars, m_deps.settings.dataDir);
    m_deps.prompter->inform(this, snapshotConfirmation(outcome));
}

void FrmMain::openEvaluation() {
    m_sideWindows.openEvaluation(m_session.results.evaluation, m_session.security);
}

void FrmMain::openScan() {
    m_sideWindows.openScan([this] {
        ScanRunnerSetup runner{m_deps.settings.dataDir / "bars.db",
                               m_deps.storeOptions,
                               m_deps.network,
                               m_deps.settings.sinaUrl,
                               m_deps.settings.tencentUrl,
                               [this] { return m_runner.now(); }};
        return ScanWindowDeps{
            runner, [this] { return watchlistTargets(watchlist().records(), m_sideWindows.directory()); }};
    });
}

void FrmMain::closeEvent(QCloseEvent* event) {
    // Downloads under way end now rather than hold the closing program.
    m_runner.endDownloads();
    saveWatchlist();
    savePreferences();
    event->accept();
}

}  // namespace zorvik
