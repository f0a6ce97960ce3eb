#pragma once

#include <QHash>
#include <QRegion>
#include <QStaticText>
#include <QWidget>
#include <optional>

#include "chart/chart_results.h"
#include "chart/info_grid.h"
#include "qt/qt_surface.h"

namespace zorvik {

/// One chart panel: blits the drawers' back buffer, then paints the crosshair
/// hairs, value box and bar info box of its overlay on top. The overlay never enters the
/// picture, so a mouse move repaints without re-running a drawer. Its first
/// view is painted straight from the drawers' calls; the back buffer is made
/// after that paint, or sooner when a part of the panel is repainted first.
class ChartPanelWidget final : public QWidget {
    Q_OBJECT
public:
    ChartPanelWidget(int index, const PanelOverlay& overlay, QWidget* parent);

    /// Moves and sizes the panel and its surface, so a drawer can draw on it
    /// before the widget is shown: into a new back buffer at once, or, before
    /// the buffer is made, into the calls the first paint paints.
    void place(const QRect& geometry);

    QtSurface& surface() { return m_surface; }
    const QtSurface& surface() const { return m_surface; }
    int index() const { return m_index; }

    /// Outer size in twips.
    double widthTwips() const;
    double heightTwips() const;

    /// Schedules a repaint of only the pixels the overlay covered at the last
    /// paint and those it covers now, for an overlay change over an unchanged
    /// picture: a mouse move then costs the hairs, not a blit of the panel.
    void updateOverlay();

    /// Where the info box of the overlay stands, in logical pixels of the
    /// panel; empty when hidden.
    QRectF infoBoxArea() const;

    /// Where each label and value of the overlay's info box is painted, line by
    /// line as the box lists them, in logical pixels of the panel.
    QList<QRectF> infoTextAreas() const;

    /// A line of text painted in the middle of the panel over its picture,
    /// such as "正在下载…" while its bars are on the way; empty for none.
    void setNotice(const QString& notice);
    const QString& notice() const { return m_notice; }

    /// A short line at the left edge of the panel, such as "正在载入更早的K线…"
    /// while older bars are on the way; empty for none.
    void setEdgeNotice(const QString& notice);
    const QString& edgeNotice() const { return m_edgeNotice; }

signals:
    /// The mouse moved to (x, y) in the panel's coordinate system.
    void mouseMovedTo(int panel, double x, double y);
    /// A key that produces a character was typed on the panel.
    void characterTyped(int panel, const QString& text);
    /// A key that reads, zooms or scrolls the chart or pages the watchlist:
    /// ←, →, ↑, ↓, Home, End, Esc, Page Up or Page Down (a Qt::Key).
    void chartKeyPressed(int key);
    /// The mouse wheel turned `notches` whole notches (positive: away from
    /// the user) with the pointer at x in the panel's coordinate system.
    void wheelTurned(int panel, double x, int notches);
    /// The left button was pressed at (x, y) on the panel, in its
    /// coordinate system: a drag may follow.
    void dragStarted(int panel, double x, double y);
    /// The left button was let go.
    void released(int panel);
    /// The right button asked for a menu at (x, y) in the panel's coordinate
    /// system, `global` on the screen.
    void contextMenuAsked(int panel, double x, double y, const QPoint& global);
    /// The pointer, left button held, is `dx` to the right of where the
    /// button was pressed (negative: left), in the panel's coordinate system.
    void draggedBy(int panel, double dx);
    /// The mouse left the panel.
    void pointerLeft(int panel);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    /// The session's overlay with both hairs in the surface's current user
    /// coordinates: a hair still at its design place keeps that place on screen
    /// whatever coordinates the last draw set.
    PanelOverlay placedOverlay() const;
    /// The logical pixels the visible hairs and value box of `overlay` cover,
    /// with a margin for the pen and rounding, within the panel.
    QRegion overlayRegion(const PanelOverlay& overlay) const;
    QRect coverOf(const QRectF& area) const;

    /// An info box as painted: its area in logical pixels (empty when
    /// hidden) and its lines laid out in the grid chosen.
    struct InfoLayout {
        QRectF area;
        InfoGridLayout grid;
    };
    /// One text of an info box where it is painted, in logical pixels.
    struct InfoText {
        QPointF topLeft;
        const QStaticText* text = nullptr;
        Rgb color;
    };
    /// Measures the lines of `info`, lays them out in one of its grids and places the box inside the plot
    /// clear of the bar it describes (placeInfoBox).
    InfoLayout infoLayout(const InfoBox& info) const;
    /// The labels and values of `info` where `layout` puts them, line by line.
    std::vector<InfoText> infoTexts(const InfoBox& info, const InfoLayout& layout) const;
    void paintInfo(QPainter& painter, const InfoBox& info, const InfoLayout& layout) const;
    /// `text` laid out once in the info box's font: a bar read again costs
    /// no text shaping.
    const QStaticText& infoText(const std::string& text) const;
    /// Paints the hairs and value box that reach into `part` (logical pixels).
    void paintOverlay(QPainter& painter, const QRect& part) const;

    int m_index;
    const PanelOverlay& m_sessionOverlay;  ///< as the crosshair and the drawers leave it
    QtSurface m_surface;
    PanelOverlay m_overlay;    ///< placedOverlay() at the last paint: what paintOverlay paints
    QRegion m_paintedOverlay;  ///< overlayRegion(m_overlay) at the last paint
    QString m_notice;
    QString m_edgeNotice;
    std::optional<double> m_dragFrom;  ///< x where the left button went down, while it is held
    int m_wheelTurn = 0;               ///< eighths of a degree turned short of a whole notch
    QFont m_infoFont;
    double m_infoLineHeight;
    mutable QHash<QString, QStaticText> m_infoTexts;
};

}  // namespace zorvik
