/*
 * Builds and runs the main window: a status bar with a status label and a rich-text quote label,
 * the watchlist area, three chart panels under one chart area, and an alert runner, all wired to
 * the feed runner, quote runner, store and side windows. The constructor calls startUp, which
 * disables the window, reads the watchlist and preferences, starts the runner, quotes and alerts,
 * and opens the network only after the first enabled paint. Each layout pass places the widgets;
 * the first runs the start-up view and enables the window. A view flows runView → drawView →
 * finishViewWhenDone, and replies redraw it when they change bars on screen.
 */
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QTextDocument>
#include <QToolBar>
#include <algorithm>

#include "app/after_first_paint.h"
#include "app/chart_area.h"
#include "app/chart_panel_widget.h"
#include "app/main_window_layout.h"
#include "app/menu_tables.h"
#include "app/panel_series.h"
#include "app/startup_trace.h"
#include "app/status_text.h"
#include "app/trend_watch.h"
#include "archive/qt_snapshot.h"
#include "qt/twips_scale.h"
#include "quotes/provisional_bar.h"
#include "quotes/quote_change.h"
#include "scan/scan_targets.h"
#include "scan/scan_window.h"

namespace zorvik {
namespace {

// Handed to ChartArea as its date formatter, so dates on the charts follow the system locale's
// short format.
std::string systemShortDate(const DateTime& d) {
    return QLocale::system().toString(QDate(d.year, d.month, d.day), QLocale::ShortFormat).toStdString();
}

}  // namespace

// The lambdas read m_runner and m_preferences when they are called, not now, so preferences read
// later in startUp are already in effect when quotes ask whether to refresh automatically.
FrmMain::FrmMain(MainWindowDeps deps)
    : m_deps(std::move(deps)),
      m_runner(m_deps),
      m_quotes(
          m_deps, m_runner.store(), [this] { return m_runner.now(); },
          [this] { return m_preferences.autoRefresh; }),
      m_layout(*this, [this](bool first) { layoutPass(first); }),
      m_sideWindows(this, *m_deps.prompter, m_deps.settings.dataDir) {
    setWindowTitle(QStringLiteral("ZORVIK"));
    m_statusLine = new QLabel(this);
    m_statusLine->setObjectName(QStringLiteral("statusLine"));
    statusBar()->addWidget(m_statusLine, 1);
    m_quoteLine = new QLabel(this);
    m_quoteLine->setObjectName(QStringLiteral("quoteLine"));
    m_quoteLine->setTextFormat(Qt::RichText);
    statusBar()->addPermanentWidget(m_quoteLine);
    statusBar()->setSizeGripEnabled(false);
    auto* central = new QWidget(this);
    central->setAutoFillBackground(true);
    setCentralWidget(central);

    // The watchlist lives in my.txt under the data directory; it is read in startUp and written by
    // saveWatchlist.
    m_watchlistArea = new WatchlistArea(central, m_deps.settings.dataDir / "my.txt");
    connect(m_watchlistArea, &WatchlistArea::recordChosen, this, &FrmMain::showSecurity);
    m_watchlistArea->setQuoteLookup([this](const std::string& symbol) { return m_quotes.quote(symbol); });
    m_alerts = new AlertRunner(
        m_runner.store(), [this] { return m_runner.now(); }, m_deps.alertNotifier, this);
    m_watchlistArea->setUnseenLookup([this](const std::string& symbol) { return m_alerts->unseen(symbol); });
    // Each time the watchlist draws, the wanted quotes are recomputed, so quote requests follow
    // the rows on screen.
    connect(m_watchlistArea, &WatchlistArea::drawn, this, &FrmMain::updateWantedQuotes);
    connect(&m_quotes, &QuoteRunner::quotesTaken, this, &FrmMain::onQuotesTaken);
    connect(&m_runner.store(), &StoreKeeper::changed, this, &FrmMain::updateStatus);
    // Asked once the window is on screen and nothing reads the store.
    connect(&m_runner.store(), &StoreKeeper::movedAside, this, [this](const std::filesystem::path& file) {
        // The zero-delay timer runs the offer only after the signal's emitter has returned, from
        // the event loop.
        QTimer::singleShot(0, this, [this, file] { offerMovedAsideAlerts(file); });
    });
    connect(&m_runner, &FeedRunner::replyTaken, this, &FrmMain::onReplyTaken);
    connect(&m_runner, &FeedRunner::olderPageTaken, this, &FrmMain::onOlderPageTaken);
    connect(&m_runner, &FeedRunner::olderPagesRetried, this, &FrmMain::showDownloadNotices);
    connect(&m_runner, &FeedRunner::autoRefreshDue, this, &FrmMain::onAutoRefreshDue);
    connect(&m_sideWindows, &SideWindows::securityChosen, this, &FrmMain::showSecurity);
    for (int i = 0; i < 3; ++i) {
        // Each panel is bound to its own overlay slot of the session results, indexed like the
        // panel.
        m_panels[i] = new ChartPanelWidget(i, m_session.results.overlays[i], central);
        connect(m_panels[i], &ChartPanelWidget::characterTyped, this,
                [this](int, const QString& text) { m_sideWindows.openLookup(text); });
    }
    // The annotation callback returns nullopt when the text dialog is cancelled, so no annotation
    // is placed; an accepted empty text still returns a string.
    m_chart = new ChartArea(
        m_session, m_panels, [this] { return m_preferences.timeLinked; }, systemShortDate,
        [this] { return m_runner.store().barStore(); },
        [this]() -> std::optional<std::string> {
            bool ok = false;
            const QString text = QInputDialog::getText(this, QStringLiteral("文字"), QStringLiteral("注释:"),
                                                       QLineEdit::Normal, {}, &ok);
            if (!ok) return std::nullopt;
            return text.toStdString();
        },
        this);
    connect(m_chart, &ChartArea::drawingMenuWanted, this, &FrmMain::showDrawingMenu);
    connect(m_chart, &ChartArea::priceMenuWanted, this, &FrmMain::showPriceMenu);
    connect(m_chart, &ChartArea::alertLevelMoved, this, &FrmMain::moveAlertLevel);
    // Asking for older bars changes a series' paging state, so the notices are refreshed at once
    // rather than at the next reply.
    connect(m_chart, &ChartArea::olderBarsWanted, this, [this](const SeriesKey& series) {
        m_runner.askOlder(series);
        showDownloadNotices();
    });
    connect(m_chart, &ChartArea::watchlistPaged, this,
            [this](int step) { m_watchlistArea->page(step, m_session.security.symbol); });
    buildMenus();
    buildDrawingToolBar();
#ifndef QT_NO_SESSIONMANAGER
    // A logout may end the program without a close event.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &FrmMain::saveWatchlist);
#endif
    const TwipsScale scale(*this);
    // The design size is given in twips and converted with this window's scale, so the initial
    // size follows the screen's resolution.
    resize(scale.pixels({kDesignWidthTwips}), scale.pixels({kDesignHeightTwips}));
    startupTrace::mark("window, menus and fonts");
    startUp();
}

FrmMain::~FrmMain() {
    // Both are told first, so that their downloads end side by side; the
    // scan's threads read the feed runner's clock, so the scan ends first.
    m_runner.endDownloads();
    m_sideWindows.endScan();
    // Its thread reads the feed runner's clock.
    delete m_trendWatch;
    m_quotes.stop();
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

// The order matters: preferences before the security on screen, the runner started before alerts
// and stored quotes are read, and network traffic held back until the first enabled paint of the
// third panel.
void FrmMain::startUp() {
    // Disabled until the first view has been drawn by the first layout pass.
    setEnabled(false);
    m_watchlistArea->load();
    // The left margin widens where the price labels, measured in the
    // panels' own text face, would not fit it.
    m_session.layout = fitLabelMargin(ChartLayout{800, 300, 80, 1100}, m_panels[0]->surface());
    m_preferences = readPreferences(preferencesPath(m_deps.settings.dataDir));
    m_session.security = m_preferences.lastSecurity;
    showPreferencesInMenus();
    captionTitleItem();
    startupTrace::mark("watchlist and preferences");
    // The code directory is fetched through the injected download function on the runner's pool.
    m_sideWindows.loadDirectory(m_deps.settings.directoryUrl, m_deps.download, m_runner.pool());
    startupTrace::mark("code directory");

    m_runner.start();
    startupTrace::mark("store open");
    startAlerts();
    // The stored quotes of every record are shown at once, as of their time.
    std::vector<std::string> symbols;
    for (const WatchRecord& record : m_watchlistArea->watchlist().records()) symbols.push_back(record.symbol);
    // Quotes are taken for every watchlist record, both index items, the security on screen and
    // every alerted security; the list may hold the same symbol more than once.
    symbols.insert(symbols.end(), {kIndexItems[0].symbol, kIndexItems[1].symbol, m_session.security.symbol});
    const std::vector<std::string> alerted = m_alerts->book().quoteSymbols();
    symbols.insert(symbols.end(), alerted.begin(), alerted.end());
    m_quotes.start(symbols);
    // Checked once at start against the quotes known before the first reply.
    std::vector<Quote> known;
    // Alerted symbols without a stored quote are skipped, so the first check covers only quotes
    // already known.
    for (const std::string& symbol : alerted)
        if (const QuoteShown* shown = m_quotes.quote(symbol)) known.push_back(shown->quote);
    m_alerts->observeQuotes(known);
    updateQuoteStatus();
    startupTrace::mark("stored quotes");
    // Downloads and quote requests start once the first view is on screen.
    afterFirstEnabledPaint(m_panels[2], [this] {
        m_runner.openNetwork();
        m_quotes.openNetwork();
    });
    // The plan is set before the first layout pass, which replaces it with a fresh planGPSJ() when
    // it runs the start-up view.
    m_plan = planGPSJ();
}

void FrmMain::savePreferences() {
    // The security on screen becomes the last security, which the next start reads back in
    // startUp.
    m_preferences.lastSecurity = m_session.security;
    writePreferences(preferencesPath(m_deps.settings.dataDir), m_preferences);
}

void FrmMain::captionTitleItem() {
    m_munDM->setText(QString::fromStdString(titleCaption(m_session.security)));
}

void FrmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    m_layout.request();
}

void FrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    m_layout.watchExposure();
}

void FrmMain::layoutPass(bool first) {
    // The quote columns show when chosen and the window is wide enough for them.
    const TwipsScale scale(*this);
    // Columns need both the preference and room: the watchlist width in twips that the frame's
    // width would allow must exceed kWatchlistPlainWidth.
    const bool columns =
        m_preferences.showQuotes &&
        watchlistWidthTwips(scale.twips(frameGeometry().width()).value, true) > kWatchlistPlainWidth;
    if (columns != m_watchlistArea->quotesShown()) m_watchlistArea->setQuotesShown(columns);
    // The bottom strip reserved is the status bar's hinted height plus the drawing bar's height
    // only while that bar is visible.
    const MainWindowGeometry geometry = mainWindowGeometry(
        frameGeometry().size(),
        statusBar()->sizeHint().height() + (m_drawingBar->isVisible() ? m_drawingBar->height() : 0), scale,
        columns);
    m_watchlistArea->place(geometry.list, geometry.scrollBarWidth, first);
    for (int i = 0; i < 3; ++i) m_panels[i]->place(geometry.panels[i]);
    // The first pass shows the start-up view; a later one (the user
    // resizing) redraws the view on screen at the new size and keeps the
    // watchlist where it was scrolled.
    if (first) {
        runView(planGPSJ());
    } else {
        drawView(true);
    }
    // This re-enables the window that startUp disabled; later passes find it already enabled.
    setEnabled(true);
    // Called on every pass, after the view has been drawn.
    m_runner.store().checkAfterUncleanExit();
}

// The chart and the runner learn the same series list; the view is drawn from what the store
// already holds, a refresh is then asked for, and viewFinished fires at once if nothing is
// downloading.
void FrmMain::runView(ViewPlan plan) {
    m_plan = std::move(plan);
    const std::vector<SeriesKey> series = seriesOfPlan(m_plan, m_session.security.symbol);
    m_chart->showView(m_plan, series);
    m_runner.show(series);
    drawView(false);
    refreshPanels(false);
    finishViewWhenDone();
}

void FrmMain::drawView(bool keepCrosshair) {
    // Read first, then computed and drawn, so that a start-up trace tells the two apart.
    for (std::size_t i = 0; i < m_plan.jobs.size(); ++i) {
        const SeriesKey series = seriesOf(m_plan.jobs[i], m_session.security.symbol);
        int version = 0;
        const BarTable& bars = drawnBars(series, version);
        // Chart slot i takes the bars of plan job i with their version, so the chart can tell
        // changed tables from unchanged ones.
        m_chart->takeBars(i, bars, version);
    }
    startupTrace::mark("bars read");
    m_chart->draw(keepCrosshair);
    showDownloadNotices();
    startupTrace::mark("trends and drawing");
}

void FrmMain::refreshPanels(bool force) {
    m_runner.refresh(force);
    showDownloadNotices();
    updateStatus();
}

void FrmMain::showDownloadNotices() {
    for (const PanelJob& job : m_plan.jobs) {
        const SeriesKey series = seriesOf(job, m_session.security.symbol);
        // The downloading notice shows only while a series is downloading and holds no bars, so
        // stored bars stay on screen without it.
        const bool waiting = m_runner.feed().downloading(series) && !m_runner.feed().holdsBars(series);
        m_panels[job.panel]->setNotice(waiting ? QStringLiteral("正在下载…") : QString());
        m_panels[job.panel]->setEdgeNotice(
            olderPagesText(m_runner.feed().pagingOlder(series), m_runner.feed().olderFailure(series)));
    }
}

void FrmMain::onReplyTaken(bool onScreen, bool changed) {
    // A reply for a series the view on screen does not show is kept, not drawn.
    if (!onScreen) return;
    if (changed) {
        drawView(true);
        // Only a changed reply redraws and rechecks the trend; an unchanged one still may finish
        // the view.
        checkTrendOnScreen();
    }
    finishViewWhenDone();
}

void FrmMain::onOlderPageTaken(bool onScreen, bool changed) {
    showDownloadNotices();
    if (onScreen && changed) drawView(true);
    updateStatus();
}

void FrmMain::finishViewWhenDone() {
    // m_viewsDrawn counts finished views: when the first finishes it is 0, so the store's note
    // survives; when the second finishes it is 1 and the note is forgotten.
    const bool done = !m_runner.feed().viewDownloading();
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

QString FrmMain::quoteStatusText() const {
    QTextDocument document;
    document.setHtml(m_quoteLine->text());
    return document.toPlainText();
}

// For a day series whose quote is newer than the bars' last refresh, returns a cached table with
// the quote merged in and sets version to that table's own version; otherwise the cache entry is
// dropped and the feed's bars and version are returned.
const BarTable& FrmMain::drawnBars(const SeriesKey& series, int& version) {
    const BarTable& bars = m_runner.bars(series);
    version = m_runner.feed().barsVersion(series);
    const QuoteShown* quote = m_quotes.quote(series.symbol);
    if (series.period != BarPeriod::Day || !quote ||
        !quoteIsNewerThanBars(*quote, m_runner.refreshedAt(series), m_runner.now())) {
        m_provisional.erase(series);
        return bars;
    }
    Provisional& provisional = m_provisional[series];
    const int quoteVersion = m_quotes.refresh().version();
    // Version 0 means no table was built yet; a new bars version or quote version rebuilds it, and
    // each rebuild takes the next value counting down from m_nextProvisionalVersion, so the chart
    // sees a version it has not seen before.
    if (provisional.version == 0 || provisional.barsVersion != version ||
        provisional.quoteVersion != quoteVersion) {
        provisional =
            Provisional{version, quoteVersion, m_nextProvisionalVersion--, withQuote(bars, quote->quote)};
    }
    version = provisional.version;
    return provisional.bars;
}

void FrmMain::updateWantedQuotes() {
    std::vector<std::string> symbols;
    // Watchlist rows count only while their quote columns are shown; otherwise only the indices,
    // the security on screen and alerted securities are wanted.
    if (m_watchlistArea->quotesShown()) symbols = m_watchlistArea->symbolsOnScreen();
    symbols.insert(symbols.end(), {kIndexItems[0].symbol, kIndexItems[1].symbol, m_session.security.symbol});
    // Every security with a price alert, listed or not.
    const std::vector<std::string> alerted = m_alerts->book().quoteSymbols();
    symbols.insert(symbols.end(), alerted.begin(), alerted.end());
    m_quotes.want(std::move(symbols));
}

void FrmMain::onQuotesTaken(bool changed) {
    std::vector<Quote> fresh;
    for (const std::string& symbol : m_alerts->book().quoteSymbols())
        if (const QuoteShown* shown = m_quotes.quote(symbol); shown && !shown->fromStore)
            fresh.push_back(shown->quote);
    m_alerts->observeQuotes(fresh);
    if (changed) {
        m_watchlistArea->quotesChanged();
        // The day panel on screen follows the quote of its security in a session.
        const bool dayPanelShown =
            std::any_of(m_plan.jobs.begin(), m_plan.jobs.end(), [&](const PanelJob& job) {
                return seriesOf(job, m_session.security.symbol).period == BarPeriod::Day;
            });
        // A redraw happens only for a day panel, once the first layout pass has enabled the window
        // and while the clock is in a trading session.
        if (dayPanelShown && isEnabled() && inTradingSession(m_runner.now())) drawView(true);
    }
    updateQuoteStatus();
}

void FrmMain::updateQuoteStatus() {
    const QString plainColor = m_quoteLine->palette().color(QPalette::WindowText).name();
    // Each part is the name with price and percent change, red for a rise, green for a fall, grey
    // whenever the quote came from the store, and a dash when there is no quote at all.
    auto part = [&](const std::string& symbol, const QString& name) {
        const QuoteShown* shown = m_quotes.quote(symbol);
        if (!shown) return name + QStringLiteral(" —");
        const Quote& quote = shown->quote;
        QString text = name + ' ';
        QString color = plainColor;
        if (quote.suspended()) {
            text += QStringLiteral("停牌");
        } else if (const auto change = quoteChange(quote)) {
            text += QString::fromStdString(quotePriceText(quote.price) + " " + percentChangeText(*change));
            if (change->direction > 0) color = QStringLiteral("#d00000");
            if (change->direction < 0) color = QStringLiteral("#008000");
        } else {
            text += QString::fromStdString(quotePriceText(quote.price));
        }
        if (shown->fromStore) color = QStringLiteral("#808080");
        // The text is HTML-escaped because the label shows rich text and the name comes from data.
        return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(color, text.toHtmlEscaped());
    };
    QStringList parts;
    // A quote failure leads the line, then the count of skipped lines; the note for each skipped
    // line goes into the tooltip, which is cleared when none were skipped.
    if (const auto failure = m_quotes.refresh().failure())
        parts << QStringLiteral("行情离线（%1）").arg(failureWords(*failure)).toHtmlEscaped();
    // Lines the reader refused are named, with why, in the tooltip.
    const std::vector<std::string>& skipped = m_quotes.skippedLines();
    if (!skipped.empty()) parts << QStringLiteral("行情有误，跳过 %1 行").arg(skipped.size());
    QStringList why;
    for (const std::string& note : skipped) why << QString::fromStdString(note);
    m_quoteLine->setToolTip(why.join('\n'));
    parts << part(kIndexItems[0].symbol, QStringLiteral("上证指数"))
          << part(kIndexItems[1].symbol, QStringLiteral("深证成指"));
    const std::string& onScreen = m_session.security.symbol;
    const bool listed = std::any_of(m_watchlistArea->watchlist().records().begin(),
                                    m_watchlistArea->watchlist().records().end(),
                                    [&](const WatchRecord& record) { return record.symbol == onScreen; });
    // The security on screen is added only when neither the watchlist nor the two indices already
    // show it.
    if (!listed && onScreen != kIndexItems[0].symbol && onScreen != kIndexItems[1].symbol)
        parts << part(onScreen, QString::fromStdString(m_session.security.name));
    m_quoteLine->setText(parts.join(QStringLiteral("&nbsp;&nbsp;")));
}

void FrmMain::showQuoteColumns(bool) {
    // The layout pass shows or hides the columns as the preference and the width say.
    m_layout.request();
}

void FrmMain::updateStatus() {
    m_statusLine->setText(m_runner.statusParts().join(QStringLiteral("；")));
}

void FrmMain::onAutoRefreshDue() {
    // Before the first layout pass the window is disabled, so automatic refreshes are skipped
    // until the first view is up.
    if (!m_preferences.autoRefresh || !isEnabled()) return;
    refreshPanels(true);
    // An open scan window refreshes along with the panels only while it is visible.
    if (FrmScan* scan = m_sideWindows.scan(); scan && scan->isVisible()) scan->refresh();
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
    // Order matters: the security is set and saved before its alert lines and quotes are updated,
    // and the view runs last with the new symbol.
    m_session.security = security;
    captionTitleItem();
    savePreferences();
    // Its fired alerts are seen now.
    m_alerts->markSeen(security.symbol);
    // Alert lines show the levels of the new security only, replacing those of the previous one.
    m_chart->alertLines().setLevels(m_alerts->levelsOf(security.symbol));
    updateWantedQuotes();
    updateQuoteStatus();
    runView(planGPSJ());
}

void FrmMain::saveWatchlist() {
    m_watchlistArea->save();
}

void FrmMain::addToWatchlist() {
    // add returns false when the security is already listed, which the prompter reports.
    if (!m_watchlistArea->add(m_session.security)) m_deps.prompter->inform(this, QStringLiteral("已经加入!"));
}

void FrmMain::deleteFromWatchlist() {
    m_watchlistArea->remove(m_session.security.symbol);
}

void FrmMain::saveSnapshot() {
    // The three panels' current surfaces are saved together at the window's logical horizontal DPI
    // with the security, period label and bars on screen.
    const std::array<QPixmap, 3> pictures{QPixmap::fromImage(m_panels[0]->surface().image()),
                                          QPixmap::fromImage(m_panels[1]->surface().image()),
                                          QPixmap::fromImage(m_panels[2]->surface().image())};
    const SnapshotOutcome outcome =
        SAPC({&pictures[0], &pictures[1], &pictures[2]}, logicalDpiX(), m_session.security,
             m_session.settings.periodLabel, m_session.bars, m_deps.settings.dataDir);
    m_deps.prompter->inform(this, snapshotConfirmation(outcome));
}

void FrmMain::openEvaluation() {
    m_sideWindows.openEvaluation(m_session.results.evaluation, m_session.security);
}

ScanRunnerSetup FrmMain::scanSetup() {
    // The scan gets its own runner setup over the same store file and options, with the feed
    // runner's clock.
    return ScanRunnerSetup{m_deps.settings.dataDir / "bars.db",
                           m_deps.storeOptions,
                           m_deps.network,
                           m_deps.settings.sinaUrl,
                           m_deps.settings.tencentUrl,
                           [this] { return m_runner.now(); }};
}

void FrmMain::openScan() {
    // The setup is built only when the side windows call this lambda; its targets lambda reads the
    // watchlist and directory at each call, so later edits are seen.
    m_sideWindows.openScan([this] {
        ScanRunnerSetup runner = scanSetup();
        if (m_deps.scanDownloadsPerSecond) runner.downloadsPerSecond = *m_deps.scanDownloadsPerSecond;
        return ScanWindowDeps{
            runner, [this] { return watchlistTargets(watchlist().records(), m_sideWindows.directory()); }};
    });
}

// Closing stops downloads, the scan and the trend watch before saving, so the watchlist and
// preferences are written by every close, including one from a termination signal.
void FrmMain::closeEvent(QCloseEvent* event) {
    // Downloads under way end now rather than hold the closing program.
    m_runner.endDownloads();
    m_sideWindows.stopScan();
    if (m_trendWatch) m_trendWatch->stop();
    saveWatchlist();
    savePreferences();
    event->accept();
}

}  // namespace zorvik
