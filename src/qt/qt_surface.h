#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QSize>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/line_pixels.h"
#include "chart/recording_surface.h"
#include "chart/surface.h"
#include "qt/ring_stamps.h"
#include "qt/twips_scale.h"

namespace zorvik {

/// A Surface painting into a QImage back buffer, the persistent picture of a
/// panel. Twips map to logical pixels at the given logical DPI (1440 twips per
/// inch); the image has the screen's device pixel ratio so it stays sharp on
/// high-DPI screens.
///
/// The back buffer may also wait: after deferBuffer() the calls since the
/// last clear are kept instead of painted, and paintOn() paints them straight
/// onto a widget's painter, so a first view costs no buffer to make, fill
/// and copy. The buffer is made from the kept calls when it is first needed
/// (makeBuffer(), image()), with the same pixels.
class QtSurface final : public Surface {
public:
    QtSurface(QSize logicalSize, double logicalDpi, double devicePixelRatio);

    /// Re-creates the back buffer at a new size (the picture is cleared);
    /// while the buffer waits, it goes on waiting at the new size.
    void resize(QSize logicalSize, double logicalDpi, double devicePixelRatio);

    /// Drops the back buffer: calls are kept, not painted, until makeBuffer().
    void deferBuffer();
    /// Whether the back buffer exists (it does unless deferBuffer() was called
    /// and the buffer has not been made since).
    bool hasBuffer() const { return m_buffered; }
    /// Makes the back buffer from the kept calls; nothing when it exists.
    void makeBuffer();
    /// Paints the kept calls, the picture of a surface whose buffer waits, with
    /// `painter`, whose logical pixels are the surface's.
    void paintOn(QPainter& painter);

    /// The picture, its buffer made first where it waits; ends any painting
    /// in progress first.
    const QImage& image();
    QSize logicalSize() const { return m_size; }
    double logicalDpi() const { return m_scale.logicalDpi(); }
    const TwipsScale& twipsScale() const { return m_scale; }

    /// Converts between the current user coordinates and logical pixels.
    QPointF toPixels(Point user) const;
    Point fromPixels(QPointF pixels) const;

    double innerWidthTwips() const override;
    double innerHeightTwips() const override;
    void setUserScale(double left, double top, double right, double bottom) override;
    void clear(Rgb background) override;
    void line(Point from, Point to, Rgb color, int widthPx, LineStyle style) override;
    void rect(Point corner1, Point corner2, Rgb color) override;
    void circle(Point centre, double radius, Rgb color) override;
    void text(Point topLeft, const std::string& utf8, Rgb color, double points, bool bold) override;
    double textWidthTwips(const std::string& utf8, double points, bool bold) const override;

private:
    // One painter stays open across the calls of a draw: opening a painter per
    // primitive costs more than the primitive itself. While kept calls are
    // painted on another painter, that one.
    QPainter& painter();
    void finish();
    /// The back buffer's pixels where solid lines and boxes are written
    /// straight into them (directFormat, no other painter); null where they
    /// go through the painter.
    QRgb* directPixels();
    /// A back buffer of one device pixel per logical pixel, 32-bit RGB.
    bool directFormat() const;
    void fillDirect(const std::vector<PixelRect>& rects, QRgb color);
    /// Whether calls are kept rather than painted.
    bool keepsCalls() const { return !m_buffered && !m_target; }
    /// A call kept while the buffer waits: a DrawCall with its points in
    /// place, since a first view keeps thousands and a heap block each
    /// cost more than drawing them.
    struct KeptCall {
        DrawKind kind = DrawKind::Clear;
        std::array<Point, 2> points{};
        Rgb color{};
        int width = 0;
        LineStyle style = LineStyle::Solid;
        std::string text{};
        double size = 0;
        bool bold = false;
        std::array<double, 4> scale{};
    };
    void keep(KeptCall call);
    /// Runs the kept calls again, from the user scale in force before them.
    void replay(const std::vector<KeptCall>& calls);
    /// The pixel size of a text of `points` points.
    int textPixels(double points) const;

    QSize m_size;
    TwipsScale m_scale{96.0};
    double m_left = 0;
    double m_top = 0;
    double m_right = 0;
    double m_bottom = 0;
    double m_devicePixelRatio = 1;
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    /// m_image's pixels as last asked for where directFormat holds; null
    /// once the image may have been shared or re-made since, so that they
    /// are asked for again.
    QRgb* m_pixels = nullptr;
    bool m_buffered = true;
    /// While the buffer waits: the calls since the picture was last cleared
    /// (the first one a clear), and the user scale in force before them.
    std::vector<KeptCall> m_kept;
    std::array<double, 4> m_keptScale{};
    QPainter* m_target = nullptr;  ///< the painter paintOn() paints with, while it runs
    /// The pixels of the solid line being drawn, kept to save an allocation
    /// per line.
    std::vector<PixelRect> m_linePixels;
    /// The pen a dotted line call last set on the painter: setting the same
    /// pen again makes the painting engine rebuild its pen state each time,
    /// which costs more than the line.
    struct LinePen {
        Rgb color;
        int widthPx = 0;
        LineStyle style = LineStyle::Solid;
        bool operator==(const LinePen&) const = default;
    };
    /// Nothing while the painter's pen or antialiasing differs from a line's.
    std::optional<LinePen> m_linePen;
    /// Whether the painter smooths edges (a large circle turns it on).
    bool m_smoothing = false;
    RingStamps m_rings;
    // The font of the last text call: a panel prints all its texts in one
    // size, so it is built once per draw rather than once per label.
    QFont m_font;
    int m_fontPixels = 0;
    bool m_fontBold = false;
    double m_fontAscent = 0;
};

}  // namespace zorvik
