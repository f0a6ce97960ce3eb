#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <cmath>

#include "about/about_window.h"
#include "app/chart_area.h"
#include "app/chart_panel_widget.h"
#include "app/menu_tables.h"
#include "app/panel_series.h"
#include "app/startup_trace.h"
#include "app/status_text.h"
#include "app/watchlist_widget.h"
#include "archive/picture_window.h"
#include "archive/qt_snapshot.h"
#include "archive/snapshot_folder.h"
#include "barstore/sound_reply.h"
#include "evaluation/evaluation_window.h"
#include "lookup/embedded_directory.h"
#include "lookup/wizard_window.h"
#include "qt/twips_scale.h"
#include "scan/scan_targets.h"
#include "scan/scan_window.h"
#include "watchlist/watchlist_paging.h"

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

FrmMain::FrmMain(MainWindowDeps deps) : m_deps(std::move(deps)) {
    setWindowTitle(QStringLiteral("ZORVIK"));
    // The feed starts at most three downloads of the view on screen; those of
    // views left may still run beside them until they end.
    m_downloads.setMaxThreadCount(12);
    m_statusLine = new QLabel(this);
    m_statusLine->setObjectName(QStringLiteral("statusLine"));
    statusBar()->addWidget(m_statusLine, 1);
    statusBar()->setSizeGripEnabled(false);
    auto* central = new QWidget(this);
    central->setAutoFillBackground(true);
    setCentralWidget(central);

    m_watchlistPanel = new WatchlistWidget(central);
    connect(m_watchlistPanel, &WatchlistWidget::pressedAt, this, &FrmMain::onWatchlistPressed);
    m_scrollBar = new QScrollBar(Qt::Vertical, central);
    m_scrollBar->setObjectName(QStringLiteral("VSC_MY"));
    m_scrollBar->setRange(1, 3000);
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setPageStep(1);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        m_watchlistTop = watchlistTopFromScroll(value);
        drawWatchlist();
    });
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new ChartPanelWidget(i, m_session.results.overlays[i], central);
        connect(m_panels[i], &ChartPanelWidget::characterTyped, this,
                [this](int, const QString& text) { openWizard(text); });
    }
    m_chart = new ChartArea(
        m_session, m_panels, [this] { return m_preferences.timeLinked; }, systemShortDate, this);
    connect(m_chart, &ChartArea::olderBarsWanted, this, &FrmMain::askOlderBars);
    connect(m_chart, &ChartArea::watchlistPaged, this, &FrmMain::pageWatchlist);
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
    // The scan's threads read the clock and the settings of this window: they end first.
    delete m_scan;
    // Downloads under way end at once; a cut one stores nothing.
    m_closing = true;
    m_downloads.clear();
    m_downloads.waitForDone();
}

FrmJp* FrmMain::wizard() const {
    return m_wizard;
}

void FrmMain::startUp() {
    // Disabled until the first view has been drawn by the first layout pass.
    setEnabled(false);
    m_watchlist.MYGU(m_deps.settings.dataDir / "my.txt");
    m_watchlistTop = 0;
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
    loadDirectory();
    startupTrace::mark("code directory");

    const std::filesystem::path storePath = m_deps.settings.dataDir / "bars.db";
    m_storeMarker = std::make_unique<StoreUseMarker>(storePath);
    m_feed = std::make_unique<SeriesFeed>(nullptr);
    takeStore(BarStore::open(storePath, m_deps.storeOptions));
    startupTrace::mark("store open");
    m_plan = planGPSJ();

    connect(&m_autoRefresh, &QTimer::timeout, this, &FrmMain::onAutoRefreshTick);
    m_autoRefresh.start(m_deps.autoRefreshTickMs);
}

void FrmMain::takeStore(StoreOpening opening) {
    (storeTextLasts(opening) ? m_persistentNote : m_storeNote) = storeOpeningText(opening);
    m_store = std::move(opening.store);
    m_feed->useStore(m_store.get());
}

void FrmMain::keepStoreSound() {
    if (!m_store) return;
    for (const DroppedSeries& dropped : m_store->takeDropped()) m_storeNote = droppedSeriesText(dropped);
    if (m_store->damaged()) {
        const std::string damage = m_store->lastFailure();
        takeStore(BarStore::replaceDamaged(std::move(m_store), damage));
    }
}

void FrmMain::checkStoreAfterUncleanExit() {
    if (m_storeCheckStarted || !m_store || !m_storeMarker->foundUncleanExit()) return;
    m_storeCheckStarted = true;
    m_downloads.start([this, path = m_deps.settings.dataDir / "bars.db"] {
        std::optional<std::string> damage = BarStore::findDamage(path);
        QMetaObject::invokeMethod(
            this,
            [this, damage] {
                if (damage && m_store) takeStore(BarStore::replaceDamaged(std::move(m_store), *damage));
                m_storeMarker->forgetUncleanExit();
                updateStatus();
            },
            Qt::QueuedConnection);
    });
}

void FrmMain::loadDirectory() {
    const std::filesystem::path dataDir = m_deps.settings.dataDir;
    std::error_code missing;
    if (!m_deps.settings.directoryUrl || std::filesystem::exists(dataDir / "dmjx.txt", missing)) {
        m_directory = DMJX(dataDir, m_deps.settings.directoryUrl, m_deps.download);
        return;
    }
    // A directory host that does not answer must not hold the first view.
    m_directory = parseDirectoryFile(zorvik_embedded_directory());
    m_downloads.start([this, dataDir, url = m_deps.settings.directoryUrl, download = m_deps.download] {
        CodeDirectory fetched = DMJX(dataDir, url, download);
        QMetaObject::invokeMethod(
            this, [this, fetched = std::move(fetched)]() mutable { m_directory = std::move(fetched); },
            Qt::QueuedConnection);
    });
}

UnixSeconds FrmMain::now() const {
    if (m_deps.clock) return m_deps.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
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
    m_watchlistPanel->place(QRect(0, 0, scale.pixels({kWatchlistWidth}), scale.pixels({listHeight})));
    m_scrollBar->setGeometry(scale.pixels({kWatchlistWidth}), 0, scale.pixels({kScrollBarWidth}),
                             scale.pixels({listHeight}));
    if (!m_laidOut) {
        // The value goes back to 1 without a redraw of its own; the redraw follows.
        QSignalBlocker quiet(m_scrollBar);
        m_scrollBar->setValue(1);
    }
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
        drawWatchlist();
        drawView(true);
    } else {
        m_watchlistTop = 0;
        drawWatchlist();
        runView(planGPSJ());
        m_laidOut = true;
    }
    setEnabled(true);
    checkStoreAfterUncleanExit();
}

void FrmMain::runView(ViewPlan plan) {
    m_plan = std::move(plan);
    const std::vector<SeriesKey> series = seriesOfPlan(m_plan, m_session.security.symbol);
    m_chart->showView(m_plan, series);
    m_feed->showView(series);
    drawView(false);
    refreshPanels(false);
    finishViewWhenDone();
}

void FrmMain::drawView(bool keepCrosshair) {
    // Read first, then computed and drawn, so that a start-up trace tells the two apart.
    for (std::size_t i = 0; i < m_plan.jobs.size(); ++i)
        m_chart->takeBars(i, m_feed->bars(seriesOf(m_plan.jobs[i], m_session.security.symbol)));
    keepStoreSound();
    startupTrace::mark("bars read");
    m_chart->draw(keepCrosshair);
    showDownloadNotices();
    startupTrace::mark("trends and drawing");
}

void FrmMain::refreshPanels(bool force) {
    m_feed->refreshView(now(), force);
    startDownloads();
    showDownloadNotices();
    updateStatus();
}

void FrmMain::startDownloads() {
    for (SeriesKey series : m_feed->takeDownloads()) {
        m_downloads.start([this, series = std::move(series), fetcher = m_deps.network,
                           sina = m_deps.settings.sinaUrl, tencent = m_deps.settings.tencentUrl] {
            SeriesReply reply = downloadSeries(series, *fetcher, sina, tencent, m_closing);
            QMetaObject::invokeMethod(
                this, [this, reply = std::move(reply)]() mutable { onPanelReply(std::move(reply)); },
                Qt::QueuedConnection);
        });
    }
    for (OlderPageRequest page : m_feed->takeOlderPages()) {
        m_downloads.start([this, page = std::move(page), fetcher = m_deps.network,
                           tencent = m_deps.settings.tencentUrl] {
            OlderPageReply reply = downloadOlderPage(page.series, page.range, *fetcher, tencent, m_closing);
            QMetaObject::invokeMethod(
                this, [this, reply = std::move(reply)]() mutable { onOlderPage(std::move(reply)); },
                Qt::QueuedConnection);
        });
    }
}

void FrmMain::askOlderBars(const SeriesKey& series) {
    m_feed->askOlder(series);
    startDownloads();
    showDownloadNotices();
}

void FrmMain::onOlderPage(OlderPageReply reply) {
    const ReplyEffect effect = m_feed->takeOlderPage(reply.series, std::move(reply.page), reply.failure);
    keepStoreSound();
    // A page that did not join may have queued the newest bars, to re-base the series.
    startDownloads();
    showDownloadNotices();
    if (effect.onScreen && effect.changed) drawView(true);
    updateStatus();
}

void FrmMain::showDownloadNotices() {
    for (const PanelJob& job : m_plan.jobs) {
        const SeriesKey series = seriesOf(job, m_session.security.symbol);
        const bool waiting = m_feed->downloading(series) && !m_feed->holdsBars(series);
        m_panels[job.panel]->setNotice(waiting ? QStringLiteral("正在下载…") : QString());
        m_panels[job.panel]->setEdgeNotice(m_feed->pagingOlder(series) ? QStringLiteral("正在载入更早的K线…")
                                                                       : QString());
    }
}

void FrmMain::onPanelReply(SeriesReply reply) {
    const ReplyEffect effect = m_feed->takeReply(reply.series, std::move(reply.bars), reply.failure, now());
    keepStoreSound();
    startDownloads();
    // A reply for a series the view on screen does not show is kept, not drawn.
    if (!effect.onScreen) return;
    if (effect.changed) drawView(true);
    finishViewWhenDone();
}

void FrmMain::finishViewWhenDone() {
    const bool done = !m_feed->viewDownloading();
    // What became of the store is said with the first view only.
    if (done && m_viewsDrawn > 0) m_storeNote.clear();
    updateStatus();
    if (!done) return;
    ++m_viewsDrawn;
    emit viewFinished();
}

QString FrmMain::statusText() const {
    return m_statusLine->text();
}

void FrmMain::updateStatus() {
    QStringList parts = feedStatusParts(m_feed->status(), now());
    if (!m_persistentNote.isEmpty()) parts << m_persistentNote;
    if (!m_storeNote.isEmpty()) parts << m_storeNote;
    m_statusLine->setText(parts.join(QStringLiteral("；")));
}

void FrmMain::onAutoRefreshTick() {
    // The clock is read at every tick, whether or not the refresh is on.
    const bool due = m_feed->autoRefreshDue(now());
    if (!m_preferences.autoRefresh || !isEnabled() || !due) return;
    refreshPanels(true);
    if (m_scan && m_scan->isVisible()) m_scan->refresh();
}

void FrmMain::pageWatchlist(int step) {
    const std::optional<int> row =
        pagedRow(m_watchlist, PagingStart{m_session.security.symbol, m_markedSymbol, m_deletedRow}, step);
    if (!row) return;
    m_deletedRow.reset();
    const WatchRecord record = recordAtShownRow(m_watchlist, *row);
    m_markedSymbol = record.symbol;
    const TwipsScale scale(*this);
    m_watchlistTop =
        topKeepingRow(*row, m_watchlistTop, rowsInView(scale.twips(m_watchlistPanel->height()).value));
    // Redrawn first, so the one marker is the only one.
    drawWatchlist();
    {
        // The scroll bar follows the list without a redraw of its own.
        QSignalBlocker quiet(m_scrollBar);
        m_scrollBar->setValue(m_watchlistTop + 1);
    }
    drawClickMarker(m_watchlistPanel->surface(), *row - m_watchlistTop);
    m_watchlistPanel->update();
    // Unlike a click, the record keeps its place: paging goes through the list once.
    showSecurity(CurrentSecurity{record.code, record.symbol, record.name});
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

void FrmMain::drawWatchlist() {
    m_watchlistRows = DRAW_MY(m_watchlistPanel->surface(), m_watchlist, m_watchlistTop);
    {
        QSignalBlocker quiet(m_scrollBar);
        m_scrollBar->setMaximum(m_watchlistRows.scrollMaximum);
    }
    m_watchlistPanel->update();
}

void FrmMain::saveWatchlist() {
    m_watchlist.SAVE(m_deps.settings.dataDir / "my.txt");
}

void FrmMain::onWatchlistPressed(double yTwips) {
    std::optional<WatchRecord> record = recordAtClick(m_watchlistRows, yTwips);
    if (!record) return;  // below the last row, or scrolled past the oldest record
    drawClickMarker(m_watchlistPanel->surface(), clickedRow(yTwips));
    m_watchlistPanel->update();
    m_markedSymbol = record->symbol;
    m_deletedRow.reset();
    showSecurity(CurrentSecurity{record->code, record->symbol, record->name});
    if (m_watchlist.UPMY(*record)) saveWatchlist();
}

void FrmMain::addToWatchlist() {
    if (m_watchlist.ADMY(m_session.security) == AddResult::AlreadyPresent) {
        m_deps.prompter->inform(this, QStringLiteral("已经加入!"));
        return;
    }
    saveWatchlist();
    drawWatchlist();
}

void FrmMain::deleteFromWatchlist() {
    const std::optional<int> row = shownRowOf(m_watchlist, m_session.security.symbol);
    if (m_watchlist.deleteRecord(m_session.security.symbol)) {
        // Paging goes on from the deleted record's place.
        m_deletedRow = row;
        saveWatchlist();
    }
    drawWatchlist();
}

void FrmMain::openWizard(const QString& typed) {
    // Keys typed in a burst reach the panel until the wizard has the focus: they go on its text.
    if (m_wizard && m_wizard->typeAhead(typed)) return;
    if (!m_wizard) {
        m_wizard = new FrmJp(this, m_directory);
        connect(m_wizard, &FrmJp::picked, this, &FrmMain::onWizardPick);
    }
    m_wizard->openWith(typed, frameGeometry());
}

void FrmMain::onWizardPick(const CurrentSecurity& security) {
    showSecurity(security);
    raise();
    activateWindow();
}

void FrmMain::saveSnapshot() {
    const SnapshotOutcome outcome = SAPC({&m_panels[0]->surface().pixmap(), &m_panels[1]->surface().pixmap(),
                                          &m_panels[2]->surface().pixmap()},
                                         logicalDpiX(), m_session.security, m_session.settings.periodLabel,
                                         m_session.bars, m_deps.settings.dataDir);
    m_deps.prompter->inform(this, snapshotConfirmation(outcome));
}

void FrmMain::openPictures() {
    FrmPic::openOrSay(m_pictures, this, picFolder(m_deps.settings.dataDir), *m_deps.prompter);
}

void FrmMain::openEvaluation() {
    FrmAI::open(m_evaluation, this, m_session.results.evaluation, m_session.security);
}

void FrmMain::openScan() {
    FrmScan::open(m_scan, this, [this] {
        ScanRunnerSetup runner{m_deps.settings.dataDir / "bars.db",
                               m_deps.storeOptions,
                               m_deps.network,
                               m_deps.settings.sinaUrl,
                               m_deps.settings.tencentUrl,
                               [this] { return now(); }};
        return ScanWindowDeps{runner,
                              [this] { return watchlistTargets(m_watchlist.records(), m_directory); }};
    });
    // Shown without moving the security's watchlist record, unlike a click on the list.
    connect(m_scan, &FrmScan::securityChosen, this, &FrmMain::showSecurity, Qt::UniqueConnection);
}

void FrmMain::openAbout() {
    if (!m_about) {
        m_about = new FrmAB(this);
        m_about->show();
    }
    m_about->raise();
    m_about->activateWindow();
}

void FrmMain::closeEvent(QCloseEvent* event) {
    // Downloads under way end now rather than hold the closing program.
    m_closing = true;
    saveWatchlist();
    savePreferences();
    event->accept();
}

}  // namespace zorvik
