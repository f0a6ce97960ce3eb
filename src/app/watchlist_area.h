#pragma once

#include <QObject>
#include <QRect>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "watchlist/quote_order.h"
#include "watchlist/watchlist.h"
#include "watchlist/watchlist_panel.h"

class QScrollBar;
class QWidget;

namespace zorvik {

class WatchlistWidget;

/// The watchlist at the left of the main window: the list panel and its
/// scroll bar, the records of my.txt, the record marked last and paging
/// through the records. Every change of the records is saved at once.
class WatchlistArea final : public QObject {
    Q_OBJECT
public:
    /// Makes the list panel and its scroll bar in `parent`; the records are
    /// read from and written to `file` (my.txt).
    WatchlistArea(QWidget* parent, std::filesystem::path file);

    /// Reads the records and shows them from the top.
    void load();
    /// Places the list in `list` and its scroll bar at its right, `scrollBarWidth` wide
    /// (logical pixels); `fromTop`: back to the top row, as at start.
    void place(const QRect& list, int scrollBarWidth, bool fromTop);
    void draw();
    /// Writes my.txt; a failure leaves the old file in place and is not reported.
    void save();

    /// Adds `security` as the newest record; false when it is listed already.
    bool add(const CurrentSecurity& security);
    /// Deletes the record of `symbol`; paging goes on from its place.
    void remove(const std::string& symbol);
    /// Marks and shows the record `step` rows below (above, when negative)
    /// where paging starts from `onScreen` (the symbol on screen), keeping it
    /// in view; emits recordChosen with it.
    void page(int step, const std::string& onScreen);

    /// Where the quotes shown come from (set once, before the first draw).
    void setQuoteLookup(QuoteLookup lookup) { m_quoteLookup = std::move(lookup); }
    /// Which symbols carry the mark of an alert fired and not yet seen (set once, before the first draw).
    void setUnseenLookup(std::function<bool(const std::string&)> unseen) { m_unseen = std::move(unseen); }
    /// Whether the quote columns are shown (设置/显示行情); the caller places
    /// the panel at its new width, which redraws it.
    void setQuotesShown(bool shown);
    bool quotesShown() const { return m_quotesShown; }
    /// The quotes changed: the rows are sorted again when sorted by a quote, and drawn.
    void quotesChanged();
    /// The order of the rows (a click on a quote column's header changes it).
    QuoteSort sort() const { return m_sort; }
    /// The symbols of the rows drawn, top row first.
    std::vector<std::string> symbolsOnScreen() const;

    const Watchlist& watchlist() const { return m_watchlist; }
    /// The list as shown: the watchlist, or its records sorted by a quote column.
    const Watchlist& shownList() const { return m_shown; }
    WatchlistWidget* panel() const { return m_panel; }
    QScrollBar* scrollBar() const { return m_scrollBar; }

signals:
    /// A record was clicked or paged to: the window shows its security.
    void recordChosen(const CurrentSecurity& security);
    /// The panel was drawn again (other rows may be on screen).
    void drawn();

private:
    void onPressed(double xTwips, double yTwips);
    /// Orders the shown list again: the watchlist or its quotes changed, or the sort.
    void resort();

    std::filesystem::path m_file;
    WatchlistWidget* m_panel;
    QScrollBar* m_scrollBar;
    Watchlist m_watchlist;
    Watchlist m_shown;  ///< m_watchlist as the panel shows it (sorted or not)
    QuoteLookup m_quoteLookup;
    std::function<bool(const std::string&)> m_unseen;
    bool m_quotesShown = false;
    QuoteSort m_sort;
    int m_top = 0;
    WatchlistRows m_rows;
    std::optional<std::string> m_markedSymbol;  ///< the record marked last
    std::optional<int> m_deletedRow;            ///< shown row of the record deleted last
};

}  // namespace zorvik
