#pragma once

#include <QWidget>

#include "qt/qt_surface.h"

namespace zorvik {

/// The watchlist panel PIC_GU: shows the picture DRAW_MY leaves in its back
/// buffer and reports mouse presses in twips from its top-left corner.
class WatchlistWidget final : public QWidget {
    Q_OBJECT
public:
    explicit WatchlistWidget(QWidget* parent);

    /// Moves and sizes the panel and re-creates its back buffer at once
    /// (where it has one yet).
    void place(const QRect& geometry);
    QtSurface& surface() { return m_surface; }

signals:
    void pressedAt(double xTwips, double yTwips);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QtSurface m_surface;
};

}  // namespace zorvik
