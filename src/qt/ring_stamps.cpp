#include "qt/ring_stamps.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace zorvik {
namespace {

constexpr int kPhases = 4;  // positions per pixel
// Colours and radii are few (a panel draws its markers in one of each): a
// cache past this size is started afresh rather than searched.
constexpr std::size_t kMostStamps = 8 * kPhases * kPhases;

// A coordinate as a whole pixel and the quarter pixels right of (below) it.
struct Placed {
    int pixel = 0;
    int phase = 0;
};

Placed placed(double coordinate) {
    const auto quarters = static_cast<long long>(std::floor(coordinate * kPhases + 0.5));
    const auto pixel = static_cast<long long>(std::floor(static_cast<double>(quarters) / kPhases));
    return {static_cast<int>(pixel), static_cast<int>(quarters - pixel * kPhases)};
}

}  // namespace

int RingStamps::margin(double radius) {
    return static_cast<int>(std::ceil(radius)) + 2;
}

void RingStamps::stamp(QPainter& painter, QPointF centre, double radius, QRgb color) {
    const Placed x = placed(centre.x());
    const Placed y = placed(centre.y());
    const int edge = margin(radius);
    const QImage* image = nullptr;
    for (const Stamp& made : m_stamps) {
        if (made.color == color && made.radius == radius && made.phaseX == x.phase &&
            made.phaseY == y.phase) {
            image = &made.image;
            break;
        }
    }
    if (!image) {
        if (m_stamps.size() >= kMostStamps) m_stamps.clear();
        QImage made(2 * edge + 1, 2 * edge + 1, QImage::Format_ARGB32_Premultiplied);
        made.fill(Qt::transparent);
        QPainter ring(&made);
        ring.setRenderHint(QPainter::Antialiasing, true);
        ring.setPen(QPen(QColor::fromRgb(color), 1));
        ring.setBrush(Qt::NoBrush);
        ring.drawEllipse(QPointF(edge + static_cast<double>(x.phase) / kPhases,
                                 edge + static_cast<double>(y.phase) / kPhases),
                         radius, radius);
        ring.end();
        m_stamps.push_back({color, radius, x.phase, y.phase, std::move(made)});
        image = &m_stamps.back().image;
    }
    painter.drawImage(QPoint(x.pixel - edge, y.pixel - edge), *image);
}

}  // namespace zorvik
