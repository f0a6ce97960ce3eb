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

/// The watchlist at the left at its design width, the three panels stacked
/// at its right sharing the height the title, menu and status bars leave.
/// A window too small for the panels gives them zero size.
MainWindowGeometry mainWindowGeometry(QSize outer, int statusBarHeight, const TwipsScale& scale);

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
    bool m_done = false;  ///< the first pass has run
};

}  // namespace zorvik
