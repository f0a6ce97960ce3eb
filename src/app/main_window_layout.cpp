#include "app/main_window_layout.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "qt/twips_scale.h"
#include "watchlist/watchlist_panel.h"

namespace zorvik {
namespace {

constexpr double kScrollBarWidth = 375;    // twips
constexpr double kHeightAllowance = 1000;  // title bar, menu bar and borders
constexpr double kWidthAllowance = 350;

}  // namespace

double watchlistWidthTwips(double outerWidthTwips, bool quotes) {
    if (!quotes || outerWidthTwips < kQuotesWindowWidth) return kWatchlistPlainWidth;
    return outerWidthTwips >= kWideQuotesWindowWidth ? kWatchlistWideQuotesWidth : kWatchlistQuotesWidth;
}

MainWindowGeometry mainWindowGeometry(QSize outer, int statusBarHeight, const TwipsScale& scale,
                                      bool quotes) {
    const double outerW = scale.twips(outer.width()).value;
    const double kWatchlistWidth = watchlistWidthTwips(outerW, quotes);
    const double outerH = scale.twips(outer.height()).value;
    const double statusHeight = scale.twips(statusBarHeight).value;
    const double listHeight = std::max(0.0, outerH - kHeightAllowance - statusHeight);
    MainWindowGeometry geometry;
    geometry.list = QRect(0, 0, scale.pixels({kWatchlistWidth}), scale.pixels({listHeight}));
    geometry.scrollBarWidth = scale.pixels({kScrollBarWidth});
    const double panelLeft = kWatchlistWidth + kScrollBarWidth;
    const double panelWidth = std::max(0.0, outerW - kWatchlistWidth - kScrollBarWidth - kWidthAllowance);
    const double panelHeight = listHeight / 3;
    for (int i = 0; i < 3; ++i) {
        const int top = scale.pixels({panelHeight * i});
        const int bottom = scale.pixels({panelHeight * (i + 1)});
        geometry.panels[i] = QRect(scale.pixels({panelLeft}), top, scale.pixels({panelWidth}), bottom - top);
    }
    return geometry;
}

LayoutPasses::LayoutPasses(QWidget& window, std::function<void(bool first)> pass)
    : m_window(window), m_pass(std::move(pass)) {}

void LayoutPasses::request() {
    if (m_queued) return;
    m_queued = true;
    QTimer::singleShot(0, this, [this, generation = m_generation] {
        // A pass that ran since (the first, on the expose) has covered this request.
        if (generation == m_generation) run();
    });
}

void LayoutPasses::watchExposure() {
    if (m_window.windowHandle()) m_window.windowHandle()->installEventFilter(this);
}

bool LayoutPasses::eventFilter(QObject* watched, QEvent* event) {
    // The first pass runs before the window handles its first expose, so
    // that the paint this expose starts is already the first view: a pass
    // queued after it would paint the whole window twice.
    if (watched == m_window.windowHandle() && event->type() == QEvent::Expose && exposed() && !m_done) {
        ++m_generation;
        run();
    }
    return QObject::eventFilter(watched, event);
}

bool LayoutPasses::exposed() const {
    return m_window.windowHandle() && m_window.windowHandle()->isExposed();
}

void LayoutPasses::run() {
    m_queued = false;
    if (!exposed()) return;  // the expose lays it out
    const bool first = !m_done;
    m_done = true;
    m_pass(first);
}

}  // namespace zorvik
