/*
 * The alert side of the main window. startAlerts loads the alerts, ties the runner's change
 * signals to the panels' alert lines, the alert window and the watchlist, and starts a timer that
 * runs a background trend check once per new bar close. Price alerts from the price menu, the
 * dialog or a dragged level all pass through setLevel, which tries the chosen direction and, if
 * the core refuses it, may offer the other one. knownQuote supplies the price for that judgement:
 * the quote shown, else the bar store's. The alert window is made on first open, and each of its
 * requests becomes an AlertRunner call whose refusal is reported through done.
 */
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <algorithm>

#include "alerts/alert_text.h"
#include "alerts/price_rule.h"
#include "app/alert_dialog.h"
#include "app/alert_table_rows.h"
#include "app/alert_window.h"
#include "app/chart_area.h"
#include "app/main_window.h"
#include "app/panel_series.h"
#include "app/trend_watch.h"
#include "barstore/moved_aside_alerts.h"
#include "feed/bar_close_clock.h"
#include "format/number_text.h"

namespace zorvik {
namespace {

// Downloads per second of the background trend check.
constexpr double kTrendWatchDownloadsPerSecond = 2;

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Below gives Above, and so does every kind other than Above.
AlertKind otherDirection(AlertKind kind) {
    return kind == AlertKind::Above ? AlertKind::Below : AlertKind::Above;
}

// Copies the dialog's three period check boxes into the alert's period set.
AlertPeriods periodsOf(const AlertForm& form) {
    AlertPeriods periods;
    periods.set(AlertPeriod::Minutes30, form.minutes30);
    periods.set(AlertPeriod::Minutes60, form.minutes60);
    periods.set(AlertPeriod::Day, form.day);
    return periods;
}

}  // namespace

// The connections are made after load, so the lines for the security on screen are set directly at
// the end rather than through showAlerts.
void FrmMain::startAlerts() {
    m_alerts->load();
    m_alerts->setSoundEnabled(m_preferences.alertSound);
    connect(m_alerts, &AlertRunner::alertsChanged, this, &FrmMain::showAlerts);
    connect(m_alerts, &AlertRunner::recordChanged, this, &FrmMain::showAlertRecord);
    connect(m_alerts, &AlertRunner::notShownOnDesktop, this,
            [this](const AlertNotice& notice, const QString& reason) {
                statusBar()->showMessage(QStringLiteral("预警未能在桌面显示（%1）：%2")
                                             .arg(reason, QString::fromStdString(notice.summary)),
                                         10000);
            });
    m_chart->alertLines().setLevels(m_alerts->levelsOf(m_session.security.symbol));

    ScanRunnerSetup watch = scanSetup();
    // A check in the background: slower than a scan the user waits for.
    watch.downloadsPerSecond = kTrendWatchDownloadsPerSecond;
    // Parented to the window, which deletes it. Its snapshots go to observeTrend, the same entry
    // that checkTrendOnScreen uses for the security on screen.
    m_trendWatch = new TrendWatch(std::move(watch), this);
    connect(m_trendWatch, &TrendWatch::snapshotReady, m_alerts, &AlertRunner::observeTrend);
    connect(&m_barCloseTick, &QTimer::timeout, this, &FrmMain::checkTrendsWhenBarsClose);
    // Asking the clock whether a bar has closed costs nothing: as often as for the automatic refresh.
    m_barCloseTick.start(m_deps.autoRefreshTickMs);
}

void FrmMain::offerMovedAsideAlerts(const std::filesystem::path& file) {
    const MovedAsideAlerts found = readMovedAsideAlerts(file);
    // With nothing readable in the moved file there is no question, but the new store's alerts are
    // still loaded below.
    if (!found.alerts.empty()) {
        QString question = QStringLiteral("本地数据已损坏，已移到 %1，其中 %2 条预警仍可读出")
                               .arg(QString::fromStdString(file.filename().string()))
                               .arg(found.alerts.size());
        if (!found.complete) question += QStringLiteral("（其余无法读出：%1）").arg(text(found.failure));
        question += QStringLiteral("。\n复制到新的本地数据中？");
        if (m_deps.prompter->askYesNo(this, question)) {
            BarStore* store = m_runner.store().barStore();
            // No bar store, or a failed copy: the same message either way, and the alerts stay
            // only in the moved file.
            if (!store || !store->copyAlerts(found.alerts))
                m_deps.prompter->inform(this, QStringLiteral("无法写入本地数据，预警未能复制。"));
        }
    }
    // The alerts of the new store from now on.
    m_alerts->load();
    // The reloaded alerts replace the old ones, so the wanted quotes are worked out again, as
    // showAlerts does after a change.
    updateWantedQuotes();
}

void FrmMain::openAlerts() {
    // m_alertWindow is a QPointer, so a destroyed window reads as null and is made again, with its
    // connections, on the next open.
    if (!m_alertWindow) {
        m_alertWindow = new AlertWindow(this);
        connect(m_alertWindow, &AlertWindow::addWanted, this, &FrmMain::addAlert);
        connect(m_alertWindow, &AlertWindow::editWanted, this, &FrmMain::editAlert);
        connect(m_alertWindow, &AlertWindow::removeWanted, this,
                [this](std::int64_t id) { done(m_alerts->remove(id)); });
        connect(m_alertWindow, &AlertWindow::switchWanted, this, [this](std::int64_t id) {
            // An id no longer in the book does nothing.
            if (const Alert* alert = m_alerts->book().find(id))
                done(m_alerts->setEnabled(id, !alert->enabled));
        });
        connect(m_alertWindow, &AlertWindow::clearWanted, this, [this] {
            if (!m_alerts->clearRecord())
                m_deps.prompter->inform(this, QStringLiteral("无法写入本地数据，预警记录未清除。"));
        });
        connect(m_alertWindow, &AlertWindow::recordOpened, this, [this](const std::string& symbol) {
            // The name comes from the first event for this symbol in the record; with none it is
            // empty.
            const std::string name = [&] {
                for (const AlertEvent& event : m_alerts->record())
                    if (event.symbol == symbol) return event.name;
                return std::string{};
            }();
            showSecurity(CurrentSecurity{codeOf(symbol), symbol, name});
            // The main window is brought forward over the alert window, which stays open.
            raise();
            activateWindow();
        });
        // showAlerts and showAlertRecord skip the window while it is null, so the new window is
        // filled here.
        showAlerts();
        showAlertRecord();
    }
    m_alertWindow->show();
    m_alertWindow->raise();
    m_alertWindow->activateWindow();
    // The record is open: every fired alert in it is seen.
    m_alerts->markSeen({});
}

void FrmMain::showAlerts() {
    m_chart->alertLines().setLevels(m_alerts->levelsOf(m_session.security.symbol));
    // The panels are not redrawn while the window is disabled.
    if (isEnabled()) m_chart->draw(true);
    if (m_alertWindow) m_alertWindow->setAlerts(alertRows(m_alerts->book().alerts()));
    updateWantedQuotes();
}

void FrmMain::showAlertRecord() {
    m_watchlistArea->draw();
    if (m_alertWindow) m_alertWindow->setRecord(recordRows(m_alerts->record()));
}

std::optional<Quote> FrmMain::knownQuote(const std::string& symbol) {
    // The quote on screen comes first; the store is read only for a symbol without one.
    if (const QuoteShown* shown = m_quotes.quote(symbol)) return shown->quote;
    BarStore* store = m_runner.store().barStore();
    if (!store) return std::nullopt;
    const std::string symbols[] = {symbol};
    std::optional<std::vector<Quote>> stored = store->storedQuotes(symbols);
    m_runner.store().keepSound();
    // A failed read and a read with no row both give no quote.
    if (!stored || stored->empty()) return std::nullopt;
    return stored->front();
}

bool FrmMain::done(const AlertOutcome& outcome) {
    if (!outcome.done) m_deps.prompter->inform(this, text(outcome.message));
    return outcome.done;
}

// For example, with the last price at 10.00, an above-alert at 9.50 that the core refuses is
// offered as a below-alert at 9.50, unless priceAlertRefusal refuses that as well. A suspended
// security or an unknown price gets only the refusal.
bool FrmMain::setLevel(AlertKind kind, double level, const std::optional<Quote>& lastKnown,
                       const std::function<AlertOutcome(AlertKind)>& attempt) {
    const AlertOutcome outcome = attempt(kind);
    if (outcome.done) return true;
    // Past the level already: the other direction can still be crossed.
    const std::optional<double> price =
        lastKnown && !lastKnown->suspended() ? std::optional(lastKnown->price) : std::nullopt;
    if (!price || priceAlertRefusal(otherDirection(kind), level, price)) {
        m_deps.prompter->inform(this, text(outcome.message));
        return false;
    }
    const QString question =
        QStringLiteral("%1\n改为%2 %3？")
            .arg(text(outcome.message), directionWord(otherDirection(kind)), text(fixedText(level, 2)));
    // Answering no returns false without a second attempt; a refused second attempt is reported by
    // done.
    return m_deps.prompter->askYesNo(this, question) && done(attempt(otherDirection(kind)));
}

void FrmMain::setPriceAlert(const std::string& symbol, AlertKind kind, double level) {
    // Read once and captured by reference, so both directions are judged against the same quote.
    const std::optional<Quote> lastKnown = knownQuote(symbol);
    setLevel(kind, level, lastKnown,
             [&](AlertKind direction) { return m_alerts->addPrice(symbol, direction, level, lastKnown); });
}

void FrmMain::showPriceMenu(double price, const QPoint& global) {
    // Not exec(): the menu goes its own way and nothing here waits for it.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("priceMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A disabled heading that shows the clicked price to two decimals.
    menu->addAction(QStringLiteral("价位 %1").arg(text(fixedText(price, 2))))->setEnabled(false);
    QAction* set = menu->addAction(QStringLiteral("在此价位设预警"));
    set->setObjectName(QStringLiteral("setAlertHere"));
    // Copied when the menu opens, so the alert goes on the security shown then, even if another is
    // shown before the click.
    const std::string symbol = m_session.security.symbol;
    connect(set, &QAction::triggered, this, [this, symbol, price] {
        // Above the price now: 上穿; below: 下穿.
        const std::optional<Quote> quote = knownQuote(symbol);
        // With the quote at 10.00, a click at 9.80 gives Below. A price at or above it, no quote
        // or a suspended security gives Above.
        const bool below = quote && !quote->suspended() && price < quote->price;
        setPriceAlert(symbol, below ? AlertKind::Below : AlertKind::Above, price);
    });
    menu->popup(global);
}

void FrmMain::moveAlertLevel(std::int64_t id, double price) {
    const Alert* alert = m_alerts->book().find(id);
    if (!alert) return;
    // A missing id changes nothing. The alert keeps its own direction unless setLevel switches it.
    const std::optional<Quote> lastKnown = knownQuote(alert->symbol);
    // A refused level goes back where it was.
    if (!setLevel(alert->kind, price, lastKnown,
                  [&](AlertKind kind) { return m_alerts->editPrice(id, kind, price, lastKnown); }))
        showAlerts();
}

void FrmMain::setTrendAlerts(const std::vector<std::string>& symbols) {
    // Counts only the alerts added here. The first refusal stops the loop without the status
    // message, and the alerts added before it stay.
    int set = 0;
    for (const std::string& symbol : symbols) {
        // One trend alert per security is enough: it watches every period.
        const auto& alerts = m_alerts->book().alerts();
        if (std::any_of(alerts.begin(), alerts.end(), [&](const Alert& alert) {
                return alert.symbol == symbol && alert.kind == AlertKind::Trend;
            }))
            continue;
        const std::optional<Quote> quote = knownQuote(symbol);
        std::string name = quote ? quote->name : std::string{};
        // The security on screen takes the session's name over the quote's.
        if (symbol == m_session.security.symbol) name = m_session.security.name;
        if (!done(m_alerts->addTrend(symbol, name, AlertPeriods{}))) return;
        ++set;
    }
    // Shown for 5 seconds. With three symbols, one of them already watched, it reads 2 个证券; with
    // none added, including an empty list, it says trend alerts are set.
    statusBar()->showMessage(
        set > 0 ? QStringLiteral("已设趋势预警：%1 个证券").arg(set) : QStringLiteral("趋势预警已设"), 5000);
}

void FrmMain::setTrendAlertsForWatchlist() {
    std::vector<std::string> symbols;
    for (const WatchRecord& record : watchlist().records())
        if (isMarketSymbol(record.symbol)) symbols.push_back(record.symbol);
    setTrendAlerts(symbols);
}

void FrmMain::addAlert() {
    AlertForm form;
    form.symbol = m_session.security.symbol;
    // The level starts at the current price of the security on screen; with no quote or a
    // suspended security it keeps the form's default.
    if (const std::optional<Quote> quote = knownQuote(form.symbol); quote && !quote->suspended())
        form.level = quote->price;
    // Parented to the alert window when it is open, so the dialog opens over it.
    AlertDialog dialog(form, false, m_alertWindow ? static_cast<QWidget*>(m_alertWindow) : this);
    if (dialog.exec() != QDialog::Accepted) return;
    form = dialog.form();
    // A six-digit code is taken as the market's symbol.
    std::string symbol = form.symbol;
    if (!isMarketSymbol(symbol)) symbol = MarketSymbol(symbol);
    if (form.kind == AlertForm::Kind::Trend) {
        setTrendAlerts({symbol});
    } else {
        setPriceAlert(symbol, form.kind == AlertForm::Kind::Above ? AlertKind::Above : AlertKind::Below,
                      roundHalfEven(form.level, 2));
    }
}

void FrmMain::editAlert(std::int64_t id) {
    const Alert* alert = m_alerts->book().find(id);
    if (!alert) return;
    AlertForm form;
    form.symbol = alert->symbol;
    form.kind = alert->kind == AlertKind::Trend   ? AlertForm::Kind::Trend
                : alert->kind == AlertKind::Below ? AlertForm::Kind::Below
                                                  : AlertForm::Kind::Above;
    form.level = alert->level;
    form.minutes30 = alert->periods.has(AlertPeriod::Minutes30);
    form.minutes60 = alert->periods.has(AlertPeriod::Minutes60);
    form.day = alert->periods.has(AlertPeriod::Day);
    // Copied before the modal dialog; the alert pointer is not used after exec.
    const AlertKind kindBefore = alert->kind;
    AlertDialog dialog(form, true, m_alertWindow ? static_cast<QWidget*>(m_alertWindow) : this);
    if (dialog.exec() != QDialog::Accepted) return;
    const AlertForm edited = dialog.form();
    // A price alert and a trend alert are different alerts: the old one goes for the new.
    const bool trendNow = edited.kind == AlertForm::Kind::Trend;
    if (trendNow != (kindBefore == AlertKind::Trend)) {
        if (!done(m_alerts->remove(id))) return;
        if (trendNow) {
            setTrendAlerts({edited.symbol});
        } else {
            setPriceAlert(edited.symbol,
                          edited.kind == AlertForm::Kind::Above ? AlertKind::Above : AlertKind::Below,
                          roundHalfEven(edited.level, 2));
        }
        return;
    }
    if (trendNow) {
        // Only the periods are passed on for a trend alert that stays a trend alert.
        done(m_alerts->editTrend(id, periodsOf(edited)));
        return;
    }
    const AlertKind kind = edited.kind == AlertForm::Kind::Above ? AlertKind::Above : AlertKind::Below;
    const double level = roundHalfEven(edited.level, 2);
    // The quote is the one of the edited symbol, and editPrice keeps the alert's id.
    const std::optional<Quote> lastKnown = knownQuote(edited.symbol);
    setLevel(kind, level, lastKnown,
             [&](AlertKind direction) { return m_alerts->editPrice(id, direction, level, lastKnown); });
}

void FrmMain::checkTrendOnScreen() {
    const std::string& symbol = m_session.security.symbol;
    const std::vector<std::string> watched = m_alerts->book().trendSymbols();
    // binary_search needs trendSymbols to come back sorted. A security without a trend alert is
    // not checked.
    if (!std::binary_search(watched.begin(), watched.end(), symbol)) return;
    // The periods of the view on screen; a period it does not show gives no sight.
    ScanBars bars;
    const std::vector<SeriesKey> shown = seriesOfPlan(m_plan, symbol);
    const BarPeriod periods[] = {BarPeriod::Minutes30, BarPeriod::Minutes60, BarPeriod::Day};
    // Slots are 30-minute, 60-minute, then day. A period the view does not show keeps its empty
    // bars.
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const SeriesKey series{symbol, periods[i]};
        if (std::find(shown.begin(), shown.end(), series) != shown.end()) bars[i] = m_runner.bars(series);
    }
    m_alerts->observeTrend(symbol, trendSnapshot(bars, m_runner.now()));
}

void FrmMain::checkTrendsWhenBarsClose() {
    const UnixSeconds close = latestBarClose(m_runner.now());
    // A busy check leaves m_trendsCheckedAt unchanged, so a later tick still starts a check for
    // the same close.
    if (close <= m_trendsCheckedAt || m_trendWatch->running()) return;
    std::vector<std::string> symbols = m_alerts->book().trendSymbols();
    // With no trend alerts the close is not recorded either, so an alert set later is checked at
    // that close.
    if (symbols.empty()) return;
    m_trendsCheckedAt = close;
    m_trendWatch->start(std::move(symbols));
}

}  // namespace zorvik
