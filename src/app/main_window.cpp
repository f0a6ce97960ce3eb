#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <cmath>

#include "about/about_window.h"
#include "app/chart_panel_widget.h"
#include "app/watchlist_widget.h"
#include "archive/picture_window.h"
#include "archive/qt_snapshot.h"
#include "archive/snapshot_folder.h"
#include "chart/crosshair.h"
#include "evaluation/evaluation_window.h"
#include "lookup/wizard_window.h"
#include "qt/twips_scale.h"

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

FrmMain::FrmMain(MainWindowDeps deps) : m_deps(std::move(deps)), m_waitingFetcher(*m_deps.network) {
    setWindowTitle(QStringLiteral("ZORVIK"));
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

FrmMain::~FrmMain() = default;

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
            if (k == 0) runView(GPSJ);
            if (k == 1) runCaptionedView(ZQSX);
            if (k == 2) runCaptionedView(STSJ);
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
        {"分时三图", Qt::Key_F6, [this] { runView(GPSJ); }},
        {"日周月线", Qt::Key_F7, [this] { runCaptionedView(ZQSX); }},
        {"超短周期", Qt::Key_F8, [this] { runCaptionedView(STSJ); }},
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
}

void FrmMain::startUp() {
    // Disabled until the first view has been drawn by the first layout pass.
    setEnabled(false);
    m_watchlist.MYGU(m_deps.settings.dataDir / "my.txt");
    m_watchlistTop = 0;
    m_session.layout = ChartLayout{800, 300, 80, 1100};
    m_session.security = CurrentSecurity{"000001", "sh000001", "上证指数"};
    captionTitleItem();
    m_directory = DMJX(m_deps.settings.dataDir, m_deps.settings.directoryUrl, m_deps.download);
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
    if (m_busy) {
        m_layoutAfterView = true;
        return;
    }
    const QSize outer = frameGeometry().size();
    const TwipsScale scale(*this);
    const double outerW = scale.twips(outer.width()).value;
    const double outerH = scale.twips(outer.height()).value;
    // A window too small for the panels keeps them at zero size; the view
    // is still loaded and the window enabled.
    const double listHeight = std::max(0.0, outerH - kHeightAllowance);
    m_watchlistPanel->place(QRect(0, 0, scale.pixels({kWatchlistWidth}), scale.pixels({listHeight})));
    m_scrollBar->setGeometry(scale.pixels({kWatchlistWidth}), 0, scale.pixels({kScrollBarWidth}),
                             scale.pixels({listHeight}));
    {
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
    m_watchlistTop = 0;
    drawWatchlist();
    runView(GPSJ);
    setEnabled(true);
}

void FrmMain::runView(const std::function<void(ChartSession&, ViewTarget&)>& view) {
    if (m_busy) return;
    m_busy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ViewTarget target{m_waitingFetcher,
                      m_deps.settings.sinaUrl,
                      m_deps.settings.tencentUrl,
                      {&m_panels[0]->surface(), &m_panels[1]->surface(), &m_panels[2]->surface()},
                      systemShortDate};
    view(m_session, target);
    for (ChartPanelWidget* p : m_panels) p->update();
    QApplication::restoreOverrideCursor();
    m_busy = false;
    ++m_viewsDrawn;
    emit viewFinished();
    if (m_closeAfterView) {
        m_closeAfterView = false;
        close();
    } else if (m_layoutAfterView) {
        m_layoutAfterView = false;
        requestLayout();
    }
}

void FrmMain::onMouseMoved(int panel, double x, double y) {
    std::array<PanelOuterSize, 3> sizes;
    for (int i = 0; i < 3; ++i) sizes[i] = {m_panels[i]->widthTwips(), m_panels[i]->heightTwips()};
    crosshairMouseMove(m_session.results, panel, x, y, sizes);
    for (ChartPanelWidget* p : m_panels) p->updateOverlay();
}

void FrmMain::runCaptionedView(void (*view)(ChartSession&, ViewTarget&)) {
    runView([this, view](ChartSession& s, ViewTarget& t) {
        view(s, t);
        captionTitleItem();
    });
}

void FrmMain::showSecurity(const CurrentSecurity& security) {
    m_session.security = security;
    runView(GPSJ);
    captionTitleItem();
}

void FrmMain::chooseIndex(int item) {
    showSecurity(
        CurrentSecurity{kIndexItems[item].code, kIndexItems[item].symbol, kIndexItems[item].caption});
}

void FrmMain::chooseMinutePeriod(int item) {
    m_session.settings.minuteScale = kMinuteItems[item].scale;
    m_session.settings.periodLabel = kMinuteItems[item].label;
    runView(HQSJ);
}

void FrmMain::chooseDayPeriod(int item) {
    m_session.settings.dayScale = kDayItems[item].scale;
    m_session.settings.periodLabel = kDayItems[item].label;
    runView(ZQTX);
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
    if (m_busy) return;
    std::optional<WatchRecord> record = recordAtClick(m_watchlistRows, yTwips);
    if (!record) return;  // below the last row, or scrolled past the oldest record
    drawClickMarker(m_watchlistPanel->surface(), clickedRow(yTwips));
    m_watchlistPanel->update();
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
    if (m_watchlist.deleteRecord(m_session.security.symbol)) saveWatchlist();
    drawWatchlist();
}

void FrmMain::openWizard(const QString& typed) {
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

void FrmMain::openAbout() {
    if (!m_about) {
        m_about = new FrmAB(this);
        m_about->show();
    }
    m_about->raise();
    m_about->activateWindow();
}

void FrmMain::closeEvent(QCloseEvent* event) {
    // A close during a load waits for the view to end, then happens.
    if (m_busy) {
        m_closeAfterView = true;
        event->ignore();
        return;
    }
    saveWatchlist();
    event->accept();
}

}  // namespace zorvik
