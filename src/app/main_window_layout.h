#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <array>
#include <functional>

class QWidget;

namespace zorvik {

class TwipsScale;

/// Where the parts of the main window go, in logical pixels of its client area.
struct MainWindowGeometry {
    QRect list;  ///< the watchlist; its scroll bar at its right, as high
    int scrollBarWidth = 0;
    std::array<QRect, 3> panels;  ///< the chart panels, top to bottom
};

/// The watchlist's width in twips: kWatchlistPlainWidth without
/// the quote columns, and on a window narrower than kQuotesWindowWidth twips,
/// where the chart panels would be left too narrow for their info boxes;
/// with them kWatchlistQuotesWidth, or kWatchlistWideQuotesWidth (涨跌 too)
/// on a window at least kWideQuotesWindowWidth twips wide.
double watchlistWidthTwips(double outerWidthTwips, bool quotes);
/// The narrowest window, in twips, that shows the quote columns (1024 px at 96 dpi).
inline constexpr double kQuotesWindowWidth = 15360;
/// The narrowest window, in twips, whose watchlist shows 涨跌 too (1600 px at 96 dpi).
inline constexpr double kWideQuotesWindowWidth = 24000;

/// The watchlist at the left at its width (watchlistWidthTwips), the three
/// panels stacked at its right sharing the height the title, menu and status
/// bars leave, and the width left: the quote columns take it from them.
/// A window too small for the panels gives them zero size.
MainWindowGeometry mainWindowGeometry(QSize outer, int statusBarHeight, const TwipsScale& scale,
                                      bool quotes = false);

/// Lays a window out once per run of resizes (a show, then a maximise, make
/// one pass) and never before it is exposed: by then a window manager has
/// given a maximised window its size, so the first pass, which shows the
/// first view, happens once, at the size the window keeps.
class LayoutPasses final : public QObject {
public:
    /// `pass` gets whether it is the first pass.
    LayoutPasses(QWidget& window, std::function<void(bool first)> pass);

    /// Asks for a pass after the events now queued (the window's resizeEvent calls it).
    void request();
    /// Lays out once the window is exposed (the window's showEvent calls it).
    void watchExposure();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run();
    bool exposed() const;

    QWidget& m_window;
    std::function<void(bool)> m_pass;
    bool m_queued = false;
    bool m_done = false;   ///< the first pass has run
    int m_generation = 0;  ///< counts the passes run outside the queue
};

}  // namespace zorvik
