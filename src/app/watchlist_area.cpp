#include "app/watchlist_area.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include "app/watchlist_widget.h"
#include "qt/twips_scale.h"
#include "watchlist/alert_marks.h"
#include "watchlist/watchlist_paging.h"

namespace zorvik {

WatchlistArea::WatchlistArea(QWidget* parent, std::filesystem::path file)
    : QObject(parent),
      m_file(std::move(file)),
      m_panel(new WatchlistWidget(parent)),
      m_scrollBar(new QScrollBar(Qt::Vertical, parent)) {
    connect(m_panel, &WatchlistWidget::pressedAt, this, &WatchlistArea::onPressed);
    m_scrollBar->setObjectName(QStringLiteral("VSC_MY"));
    m_scrollBar->setRange(1, 3000);
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setPageStep(1);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        m_top = watchlistTopFromScroll(value);
        draw();
    });
}

void WatchlistArea::load() {
    m_watchlist.MYGU(m_file);
    m_top = 0;
    resort();
}

void WatchlistArea::setQuotesShown(bool shown) {
    m_quotesShown = shown;
    resort();
}

void WatchlistArea::quotesChanged() {
    if (!m_quotesShown) return;
    if (m_sort.key != QuoteSortKey::None) resort();
    draw();
}

void WatchlistArea::resort() {
    m_shown = sortedWatchlist(m_watchlist, m_quotesShown ? m_sort : QuoteSort{}, m_quoteLookup);
}

std::vector<std::string> WatchlistArea::symbolsOnScreen() const {
    std::vector<std::string> symbols;
    for (const WatchRecord& record : m_rows.rows) symbols.push_back(record.symbol);
    return symbols;
}

void WatchlistArea::place(const QRect& list, int scrollBarWidth, bool fromTop) {
    m_panel->place(list);
    m_scrollBar->setGeometry(list.right() + 1, list.top(), scrollBarWidth, list.height());
    if (fromTop) {
        m_top = 0;
        // The value goes back to 1 without a redraw of its own; the redraw follows.
        QSignalBlocker quiet(m_scrollBar);
        m_scrollBar->setValue(1);
    }
    draw();
}

void WatchlistArea::draw() {
    // With the quote columns off, the panel is exactly the plain one.
    m_rows = m_quotesShown ? drawWatchlistWithQuotes(m_panel->surface(), m_shown, m_top,
                                                     WatchlistQuotes{m_quoteLookup, m_sort})
                           : DRAW_MY(m_panel->surface(), m_shown, m_top);
    drawAlertMarks(m_panel->surface(), m_rows, m_unseen);
    {
        QSignalBlocker quiet(m_scrollBar);
        m_scrollBar->setMaximum(m_rows.scrollMaximum);
    }
    m_panel->update();
    emit drawn();
}

void WatchlistArea::save() {
    m_watchlist.SAVE(m_file);
}

bool WatchlistArea::add(const CurrentSecurity& security) {
    if (m_watchlist.ADMY(security) == AddResult::AlreadyPresent) return false;
    save();
    resort();
    draw();
    return true;
}

void WatchlistArea::remove(const std::string& symbol) {
    const std::optional<int> row = shownRowOf(m_shown, symbol);
    if (m_watchlist.deleteRecord(symbol)) {
        m_deletedRow = row;
        save();
        resort();
    }
    draw();
}

void WatchlistArea::page(int step, const std::string& onScreen) {
    const std::optional<int> row =
        pagedRow(m_shown, PagingStart{onScreen, m_markedSymbol, m_deletedRow}, step);
    if (!row) return;
    m_deletedRow.reset();
    const WatchRecord record = recordAtShownRow(m_shown, *row);
    m_markedSymbol = record.symbol;
    const TwipsScale scale(*m_panel);
    m_top = topKeepingRow(*row, m_top, rowsInView(scale.twips(m_panel->height()).value));
    // Redrawn first, so the one marker is the only one.
    draw();
    {
        // The scroll bar follows the list without a redraw of its own.
        QSignalBlocker quiet(m_scrollBar);
        m_scrollBar->setValue(m_top + 1);
    }
    drawClickMarker(m_panel->surface(), *row - m_top);
    m_panel->update();
    // Unlike a click, the record keeps its place: paging goes through the list once.
    emit recordChosen(CurrentSecurity{record.code, record.symbol, record.name});
}

void WatchlistArea::onPressed(double xTwips, double yTwips) {
    if (m_quotesShown) {
        const TwipsScale scale(*m_panel);
        const QuoteSortKey key = quoteHeaderAt(xTwips, yTwips, scale.twips(m_panel->width()).value);
        if (key != QuoteSortKey::None) {
            // The order shown changes; my.txt keeps its own.
            m_sort = nextQuoteSort(m_sort, key);
            resort();
            draw();
            return;
        }
    }
    std::optional<WatchRecord> record = recordAtClick(m_rows, yTwips);
    if (!record) return;  // below the last row, or scrolled past the oldest record
    drawClickMarker(m_panel->surface(), clickedRow(yTwips));
    m_panel->update();
    m_markedSymbol = record->symbol;
    m_deletedRow.reset();
    emit recordChosen(CurrentSecurity{record->code, record->symbol, record->name});
    // A record the window refuses to show keeps its place.
    if (isMarketSymbol(record->symbol) && m_watchlist.UPMY(*record)) {
        save();
        resort();
    }
}

}  // namespace zorvik
