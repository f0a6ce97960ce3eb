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
#include <cmath>

#include "about/about_window.h"
#include "app/chart_panel_widget.h"
#include "app/status_text.h"
#include "app/watchlist_widget.h"
#include "archive/picture_window.h"
#include "archive/qt_snapshot.h"
#include "archive/snapshot_folder.h"
#include "barstore/sound_reply.h"
#include "chart/bar_reading.h"
#include "chart/bar_slots.h"
#include "chart/crosshair.h"
#include "evaluation/evaluation_window.h"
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

struct IndexItem {
    const char* caption;
    const char* code;
    const char* symbol;
};
constexpr IndexItem kIndexItems[] = {
    {"上证指数", "000001", "sh000001"},   {"深证成指", "399001", "sz399001"},
    {"创业版指数", "399006", "sz399006"}, {"沪深300", "", "sh000300"},
    {"科创50", "", "sh000688"},
};

struct MinuteItem {
    int scale;
    const char* label;
};
constexpr MinuteItem kMinuteItems[] = {{5, "5分钟"}, {15, "15分钟"}, {30, "30分钟"}, {60, "60分钟"}};

struct DayItem {
    const char* caption;
    const char* scale;
    const char* label;
};
constexpr DayItem kDayItems[] = {{"日线", "day", "日K"}, {"周线", "week", "周线"}, {"月线", "month", "月线"}};

std::string systemShortDate(const DateTime& d) {
    return QLocale::system().toString(QDate(d.year, d.month, d.day), QLocale::ShortFormat).toStdString();
}

}  // namespace

FrmMain::FrmMain(MainWindowDeps deps) : m_deps(std::move(deps)) {
    setWindowTitle(QStringLiteral("ZORVIK"));
    // The three panels of a view may download at once.
    m_downloads.setMaxThreadCount(3);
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
        connect(m_panels[i], &ChartPanelWidget::mouseMovedTo, this, &FrmMain::onMouseMoved);
        connect(m_panels[i], &ChartPanelWidget::characterTyped, this,
                [this](int, const QString& text) { openWizard(text); });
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
    startUp();
}

FrmMain::~FrmMain() {
    // The scan's threads read the clock and the settings of this window: they end first.
    delete m_scan;
    // A download still under way finishes before the fetcher and the window go.
    m_downloads.clear();
    m_downloads.waitForDone();
}

FrmJp* FrmMain::wizard() const {
    return m_wizard;
}

QAction* FrmMain::addBarItem(const QString& objectName, const QString& caption) {
    QAction* action = menuBar()->addAction(caption);
    action->setObjectName(objectName);
    return action;
}

void FrmMain::buildMenus() {
    m_munDM = addBarItem(QStringLiteral("munDM"), QString());
    connect(m_munDM, &QAction::triggered, this, &FrmMain::addToWatchlist);

    QMenu* indexMenu = menuBar()->addMenu(QStringLiteral("主要指数"));
    indexMenu->setObjectName(QStringLiteral("munZS"));
    for (int k = 0; k < 5; ++k) {
        QAction* item = indexMenu->addAction(QString::fromUtf8(kIndexItems[k].caption));
        item->setObjectName(QStringLiteral("munINX%1").arg(k));
        if (k == 0) item->setShortcut(Qt::Key_F3);
        if (k == 1) item->setShortcut(Qt::Key_F4);
        connect(item, &QAction::triggered, this, [this, k] { chooseIndex(k); });
    }

    connect(addBarItem(QStringLiteral("munSAP"), QStringLiteral("保存图形")), &QAction::triggered, this,
            &FrmMain::saveSnapshot);
    connect(addBarItem(QStringLiteral("munPIC"), QStringLiteral("图形管理")), &QAction::triggered, this,
            &FrmMain::openPictures);
    for (int k = 0; k < 4; ++k) {
        QAction* item =
            addBarItem(QStringLiteral("munZQ%1").arg(k), QString::fromUtf8(kMinuteItems[k].label));
        connect(item, &QAction::triggered, this, [this, k] { chooseMinutePeriod(k); });
    }
    for (int k = 0; k < 3; ++k) {
        QAction* item =
            addBarItem(QStringLiteral("munZQT%1").arg(k), QString::fromUtf8(kDayItems[k].caption));
        connect(item, &QAction::triggered, this, [this, k] { chooseDayPeriod(k); });
    }
    const QString multiCaptions[] = {QStringLiteral("分时三图"), QStringLiteral("日周月线"),
                                     QStringLiteral("超短周期")};
    for (int k = 0; k < 3; ++k) {
        QAction* item = addBarItem(QStringLiteral("munSX%1").arg(k), multiCaptions[k]);
        connect(item, &QAction::triggered, this, [this, k] {
            if (k == 0) runView(planGPSJ());
            if (k == 1) runCaptionedView(planZQSX());
            if (k == 2) runCaptionedView(planSTSJ());
        });
    }
    connect(addBarItem(QStringLiteral("munDEL"), QStringLiteral("删除记录")), &QAction::triggered, this,
            &FrmMain::deleteFromWatchlist);
    connect(addBarItem(QStringLiteral("munAI"), QStringLiteral("趋势测评")), &QAction::triggered, this,
            &FrmMain::openEvaluation);

    // The shortcut list repeats actions of the bar under function keys.
    QMenu* keysMenu = menuBar()->addMenu(QStringLiteral("快捷键"));
    keysMenu->setObjectName(QStringLiteral("munKJ"));
    const struct {
        const char* caption;
        Qt::Key key;
        std::function<void()> act;
    } shortcuts[] = {
        {"保存图形", Qt::Key_F1, [this] { saveSnapshot(); }},
        {"图形管理", Qt::Key_F2, [this] { openPictures(); }},
        {"日线", Qt::Key_F5, [this] { chooseDayPeriod(0); }},
        {"分时三图", Qt::Key_F6, [this] { runView(planGPSJ()); }},
        {"日周月线", Qt::Key_F7, [this] { runCaptionedView(planZQSX()); }},
        {"超短周期", Qt::Key_F8, [this] { runCaptionedView(planSTSJ()); }},
        {"加入自选", Qt::Key_F9, [this] { addToWatchlist(); }},
        {"趋势测评", Qt::Key_F11, [this] { openEvaluation(); }},
    };
    int index = 0;
    for (const auto& shortcut : shortcuts) {
        QAction* item = keysMenu->addAction(QString::fromUtf8(shortcut.caption));
        item->setObjectName(QStringLiteral("munKJJ%1").arg(index++));
        item->setShortcut(shortcut.key);
        connect(item, &QAction::triggered, this, shortcut.act);
    }
    connect(addBarItem(QStringLiteral("munAbout"), QStringLiteral("关于")), &QAction::triggered, this,
            &FrmMain::openAbout);

    // A drop-down, since a checkable item on the bar itself shows no check mark.
    QMenu* settingsMenu = menuBar()->addMenu(QStringLiteral("设置"));
    settingsMenu->setObjectName(QStringLiteral("munSZ"));
    m_autoRefreshItem = settingsMenu->addAction(QStringLiteral("自动刷新"));
    m_autoRefreshItem->setObjectName(QStringLiteral("munZDSX"));
    m_autoRefreshItem->setCheckable(true);
    connect(m_autoRefreshItem, &QAction::toggled, this, [this](bool on) {
        m_preferences.autoRefresh = on;
        savePreferences();
    });
    m_timeLinkItem = settingsMenu->addAction(QStringLiteral("时间联动"));
    m_timeLinkItem->setObjectName(QStringLiteral("munSJLD"));
    m_timeLinkItem->setCheckable(true);
    connect(m_timeLinkItem, &QAction::toggled, this, [this](bool on) {
        m_preferences.timeLinked = on;
        savePreferences();
    });

    connect(addBarItem(QStringLiteral("munScan"), QStringLiteral("自选扫描")), &QAction::triggered, this,
            &FrmMain::openScan);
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
    m_directory = DMJX(m_deps.settings.dataDir, m_deps.settings.directoryUrl, m_deps.download);

    StoreOpening opening = BarStore::open(m_deps.settings.dataDir / "bars.db", m_deps.storeOptions);
    m_store = std::move(opening.store);
    (m_store ? m_storeNote : m_persistentNote) = storeOpeningText(opening);
    m_plan = planGPSJ();

    connect(&m_autoRefresh, &QTimer::timeout, this, &FrmMain::onAutoRefreshTick);
    m_autoRefresh.start(m_deps.autoRefreshTickMs);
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

void FrmMain::requestLayout() {
    // Several resizes in a row (show, then maximise) make one layout pass.
    if (m_layoutQueued) return;
    m_layoutQueued = true;
    QTimer::singleShot(0, this, &FrmMain::layoutPass);
}

void FrmMain::layoutPass() {
    m_layoutQueued = false;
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
}

void FrmMain::runView(ViewPlan plan) {
    m_plan = std::move(plan);
    // A bar chosen in the bars of another view means nothing in this one.
    m_chosenDate.reset();
    m_waiting.clear();
    m_failed.clear();
    drawView(false);
    refreshPanels(false);
    finishViewWhenDone();
}

const BarTable& FrmMain::keptBars(const SeriesKey& series) {
    BarTable& kept = m_kept[series];
    if (m_store) {
        // Another copy of the program may have stored newer bars meanwhile.
        std::optional<BarTable> stored = m_store->newest(series.symbol, series.period, 320);
        if (stored && !stored->rows.empty()) kept = std::move(*stored);
    }
    return kept;
}

void FrmMain::drawView(bool keepCrosshair) {
    const std::array<Surface*, 3> surfaces{&m_panels[0]->surface(), &m_panels[1]->surface(),
                                           &m_panels[2]->surface()};
    beginView(m_session, m_plan);
    for (const PanelJob& job : m_plan.jobs) {
        const SeriesKey series = seriesOf(job, m_session.security.symbol);
        const BarTable& bars = keptBars(series);
        drawPanelJob(m_session, m_plan, job, bars, surfaces, systemShortDate);
        const bool downloading = bars.rows.empty() && m_waiting.count(series) > 0;
        m_panels[job.panel]->setNotice(downloading ? QStringLiteral("正在下载…") : QString());
    }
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
    const UnixSeconds time = now();
    // The next automatic refresh is a minute after this one.
    m_lastAutoRefresh = time;
    const std::string symbol = m_session.security.symbol;
    for (const PanelJob& job : m_plan.jobs) {
        const SeriesKey series = seriesOf(job, symbol);
        if (m_inFlight.count(series)) {
            m_waiting.insert(series);
            continue;
        }
        if (!force) {
            std::optional<UnixSeconds> last;
            if (auto it = m_refreshedAt.find(series); it != m_refreshedAt.end()) last = it->second;
            if (!last && m_store) {
                if (auto stored = m_store->lastRefreshed(symbol, series.period))
                    last = stored->time_since_epoch().count();
            }
            // Refreshed less than a minute ago: the kept bars are drawn as they are.
            if (last && time - *last < 60) continue;
        }
        m_inFlight.insert(series);
        m_waiting.insert(series);
        ++m_downloadsStarted;
        m_downloads.start([this, job, symbol, fetcher = m_deps.network, sina = m_deps.settings.sinaUrl,
                           tencent = m_deps.settings.tencentUrl] {
            PanelReply reply = downloadPanel(job, symbol, *fetcher, sina, tencent);
            QMetaObject::invokeMethod(
                this, [this, reply = std::move(reply)]() mutable { onPanelReply(std::move(reply)); },
                Qt::QueuedConnection);
        });
    }
    // Panels with nothing kept say that their bars are on the way.
    for (const PanelJob& job : m_plan.jobs) {
        const SeriesKey series = seriesOf(job, symbol);
        const bool downloading = m_kept[series].rows.empty() && m_waiting.count(series) > 0;
        m_panels[job.panel]->setNotice(downloading ? QStringLiteral("正在下载…") : QString());
    }
    updateStatus();
}

void FrmMain::onPanelReply(PanelReply reply) {
    const SeriesKey series = reply.series;
    m_inFlight.erase(series);
    const UnixSeconds time = now();
    BarTable& kept = m_kept[series];
    const bool hadBars = !kept.rows.empty();
    bool changed = false;
    FetchFailure failure = reply.failure;
    if (failure == FetchFailure::None && !isSoundReply(reply.bars)) failure = FetchFailure::Unreadable;

    if (failure == FetchFailure::None && m_store) {
        const MergeResult merged = m_store->merge(series.symbol, series.period, reply.bars,
                                                  std::chrono::sys_seconds{std::chrono::seconds{time}});
        m_storeWriteFailed = merged.outcome == MergeOutcome::WriteFailed;
        std::optional<BarTable> stored;
        if (merged.outcome == MergeOutcome::Stored)
            stored = m_store->newest(series.symbol, series.period, 320);
        if (stored) {
            changed = merged.changed || !hadBars;
            kept = std::move(*stored);
        } else {
            // Not stored: the chart is drawn from the reply itself.
            kept = std::move(reply.bars);
            changed = true;
        }
    } else if (failure == FetchFailure::None) {
        kept = std::move(reply.bars);
        changed = true;
    } else if (!hadBars) {
        // Nothing kept: the panel shows what the reader made of the reply.
        kept = std::move(reply.bars);
        changed = true;
    }
    if (failure == FetchFailure::None) {
        m_refreshedAt[series] = time;
        m_lastSuccess = time;
        m_failed.erase(series);
    } else {
        m_failed[series] = failure;
    }

    const bool onScreen = m_waiting.erase(series) > 0;
    // A reply for a series the view on screen does not show is kept, not drawn.
    if (!onScreen) {
        updateStatus();
        return;
    }
    if (changed) drawView(true);
    finishViewWhenDone();
}

void FrmMain::finishViewWhenDone() {
    // What became of the store is said with the first view only.
    if (m_waiting.empty() && m_viewsDrawn > 0) m_storeNote.clear();
    updateStatus();
    if (!m_waiting.empty()) return;
    ++m_viewsDrawn;
    emit viewFinished();
}

QString FrmMain::statusText() const {
    return m_statusLine->text();
}

void FrmMain::updateStatus() {
    QStringList parts;
    if (!m_waiting.empty()) {
        parts << QStringLiteral("正在更新…");
    } else if (!m_failed.empty()) {
        std::optional<UnixSeconds> asOf;
        for (const auto& [series, failure] : m_failed) {
            std::optional<UnixSeconds> at;
            if (auto it = m_refreshedAt.find(series); it != m_refreshedAt.end()) at = it->second;
            if (!at && m_store) {
                if (auto stored = m_store->lastRefreshed(series.symbol, series.period))
                    at = stored->time_since_epoch().count();
            }
            if (at && (!asOf || *at < *asOf)) asOf = at;
        }
        parts << offlineText(asOf, m_failed.begin()->second);
    } else if (m_lastSuccess) {
        parts << refreshedText(*m_lastSuccess);
    }
    if (m_storeWriteFailed) parts << QStringLiteral("无法写入本地数据");
    if (!m_persistentNote.isEmpty()) parts << m_persistentNote;
    if (!m_storeNote.isEmpty()) parts << m_storeNote;
    m_statusLine->setText(parts.join(QStringLiteral("；")));
}

void FrmMain::onAutoRefreshTick() {
    const UnixSeconds time = now();
    const bool inSession = inTradingSession(time);
    // Every minute during a session, and once more just after it closes.
    const bool due = inSession ? time - m_lastAutoRefresh >= 60 : m_lastTickInSession;
    m_lastTickInSession = inSession;
    if (!m_preferences.autoRefresh || !due || !isEnabled()) return;
    refreshPanels(true);
    if (m_scan && m_scan->isVisible()) m_scan->refresh();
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
        pageWatchlist(key == Qt::Key_PageDown ? 1 : -1);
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
    saveWatchlist();
    savePreferences();
    event->accept();
}

}  // namespace zorvik
