#pragma once

#include <QObject>
#include <QRect>
#include <filesystem>
#include <optional>
#include <string>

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

    const Watchlist& watchlist() const { return m_watchlist; }
    WatchlistWidget* panel() const { return m_panel; }
    QScrollBar* scrollBar() const { return m_scrollBar; }

signals:
    /// A record was clicked or paged to: the window shows its security.
    void recordChosen(const CurrentSecurity& security);

private:
    void onPressed(double yTwips);

    std::filesystem::path m_file;
    WatchlistWidget* m_panel;
    QScrollBar* m_scrollBar;
    Watchlist m_watchlist;
    int m_top = 0;
    WatchlistRows m_rows;
    std::optional<std::string> m_markedSymbol;  ///< the record marked last
    std::optional<int> m_deletedRow;            ///< shown row of the record deleted last
};

}  // namespace zorvik
