#pragma once

#include <array>
#include <string>
#include <vector>

#include "chart/surface.h"

namespace zorvik {

/// What a recorded call did.
enum class DrawKind { UserScale, Clear, Line, Rect, Circle, Text };

/// One recorded surface call, in the user coordinates in force when it was made.
/// Unused fields keep their defaults.
struct DrawCall {
    DrawKind kind = DrawKind::Clear;
    std::vector<Point> points{};  ///< line: from, to; rect: two corners; circle: centre; text: top-left
    Rgb color{};                  ///< clear: the background
    int width = 0;                ///< line width in pixels
    LineStyle style = LineStyle::Solid;  ///< line style
    std::string text{};                  ///< UTF-8
    double size = 0;                     ///< text: points; circle: radius in user x units
    bool bold = false;
    std::array<double, 4> scale{};  ///< user scale: left, top, right, bottom

    bool operator==(const DrawCall&) const = default;
};

/// A surface that draws nothing and records every call in order, so tests,
/// benchmarks and fuzz targets can inspect what a drawer emitted. Its texts
/// measure half an em (points * 10 twips) per character.
class RecordingSurface : public Surface {
public:
    /// Inner size in twips; both are taken as positive.
    RecordingSurface(double widthTwips, double heightTwips);

    void setInnerSize(double widthTwips, double heightTwips);
    double innerWidthTwips() const override;
    double innerHeightTwips() const override;

    void setUserScale(double left, double top, double right, double bottom) override;
    void clear(Rgb background) override;
    void line(Point from, Point to, Rgb color, int widthPx, LineStyle style) override;
    void rect(Point corner1, Point corner2, Rgb color) override;
    void circle(Point centre, double radius, Rgb color) override;
    void text(Point topLeft, const std::string& utf8, Rgb color, double points, bool bold) override;
    double textWidthTwips(const std::string& utf8, double points, bool bold) const override;

    /// Every call since construction or the last forget(), oldest first.
    const std::vector<DrawCall>& calls() const;
    /// Drops the recording (the size stays).
    void forget();

    std::vector<DrawCall> callsOf(DrawKind kind) const;
    std::vector<DrawCall> rectsOf(Rgb color) const;
    std::vector<DrawCall> linesOf(Rgb color) const;
    /// Text calls only, in order.
    std::vector<DrawCall> textCalls() const;
    /// The strings of all text calls, in order.
    std::vector<std::string> texts() const;
    /// True when every recorded number (points, sizes, scales) is finite.
    bool allFinite() const;

private:
    double m_width;
    double m_height;
    std::vector<DrawCall> m_calls;
};

}  // namespace zorvik
