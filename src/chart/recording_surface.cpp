/*
 * Implements a Surface that paints nothing and keeps a DrawCall for every drawing call, plus
 * queries that filter the recording by kind or colour. Each drawing method fills only the DrawCall
 * fields its call uses and appends it to m_calls. So the recording keeps call order, and unused
 * fields keep their defaults, which lets two recordings be compared with ==. The inner size is
 * kept apart from the recording, so setInnerSize and forget each touch only their own state. Text
 * width is estimated from the UTF-8 character count, not measured from any font.
 */
#include "chart/recording_surface.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zorvik {

RecordingSurface::RecordingSurface(double widthTwips, double heightTwips) {
    setInnerSize(widthTwips, heightTwips);
}

void RecordingSurface::setInnerSize(double widthTwips, double heightTwips) {
    // fabs turns a negative width or height into its positive value, so callers may pass either
    // sign.
    m_width = std::fabs(widthTwips);
    m_height = std::fabs(heightTwips);
}

double RecordingSurface::innerWidthTwips() const {
    return m_width;
}

double RecordingSurface::innerHeightTwips() const {
    return m_height;
}

// Recorded like any other call and not applied: points recorded after it stay in the user
// coordinates it sets, unconverted.
void RecordingSurface::setUserScale(double left, double top, double right, double bottom) {
    DrawCall call;
    call.kind = DrawKind::UserScale;
    call.scale = {left, top, right, bottom};
    m_calls.push_back(std::move(call));
}

void RecordingSurface::clear(Rgb background) {
    DrawCall call;
    call.kind = DrawKind::Clear;
    call.color = background;
    m_calls.push_back(std::move(call));
}

void RecordingSurface::line(Point from, Point to, Rgb color, int widthPx, LineStyle style) {
    DrawCall call;
    call.kind = DrawKind::Line;
    call.points = {from, to};
    call.color = color;
    call.width = widthPx;
    call.style = style;
    m_calls.push_back(std::move(call));
}

void RecordingSurface::rect(Point corner1, Point corner2, Rgb color) {
    DrawCall call;
    call.kind = DrawKind::Rect;
    call.points = {corner1, corner2};
    call.color = color;
    m_calls.push_back(std::move(call));
}

void RecordingSurface::circle(Point centre, double radius, Rgb color) {
    DrawCall call;
    call.kind = DrawKind::Circle;
    call.points = {centre};
    call.color = color;
    call.size = radius;
    m_calls.push_back(std::move(call));
}

void RecordingSurface::text(Point topLeft, const std::string& utf8, Rgb color, double points, bool bold) {
    DrawCall call;
    call.kind = DrawKind::Text;
    call.points = {topLeft};
    call.color = color;
    call.text = utf8;
    call.size = points;
    call.bold = bold;
    m_calls.push_back(std::move(call));
}

const std::vector<DrawCall>& RecordingSurface::calls() const {
    return m_calls;
}

void RecordingSurface::forget() {
    m_calls.clear();
}

// The matching calls are copied out, so a result does not change when more calls are recorded
// later.
std::vector<DrawCall> RecordingSurface::callsOf(DrawKind kind) const {
    std::vector<DrawCall> found;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(found),
                 [kind](const DrawCall& call) { return call.kind == kind; });
    return found;
}

// Only rectangles of exactly this colour match; lines or texts of the same colour are left out.
std::vector<DrawCall> RecordingSurface::rectsOf(Rgb color) const {
    std::vector<DrawCall> found;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(found), [color](const DrawCall& call) {
        return call.kind == DrawKind::Rect && call.color == color;
    });
    return found;
}

// Only lines of exactly this colour match, whatever their width or style.
std::vector<DrawCall> RecordingSurface::linesOf(Rgb color) const {
    std::vector<DrawCall> found;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(found), [color](const DrawCall& call) {
        return call.kind == DrawKind::Line && call.color == color;
    });
    return found;
}

std::vector<DrawCall> RecordingSurface::textCalls() const {
    return callsOf(DrawKind::Text);
}

std::vector<std::string> RecordingSurface::texts() const {
    std::vector<std::string> found;
    for (const DrawCall& call : m_calls) {
        if (call.kind == DrawKind::Text) found.push_back(call.text);
    }
    return found;
}

// Checks size, all four scale values and every point of every call; unused fields hold 0 and pass,
// and an empty recording counts as finite. Colours and line widths are ints and are not checked.
bool RecordingSurface::allFinite() const {
    auto finite = [](double v) { return std::isfinite(v); };
    return std::all_of(m_calls.begin(), m_calls.end(), [&](const DrawCall& call) {
        return finite(call.size) && std::all_of(call.scale.begin(), call.scale.end(), finite) &&
               std::all_of(call.points.begin(), call.points.end(),
                           [&](const Point& p) { return finite(p.x) && finite(p.y); });
    });
}

}  // namespace zorvik

namespace zorvik {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so the three-byte "↑" counts
// once. Example: "10.4↓" at 9 points is 5 characters, 5 × 9 × 10 = 450 twips; an empty text
// measures 0. Bold is ignored.
double RecordingSurface::textWidthTwips(const std::string& utf8, double points, bool) const {
    // One character per UTF-8 lead byte.
    std::size_t characters = 0;
    for (unsigned char byte : utf8)
        if ((byte & 0xC0) != 0x80) ++characters;
    return static_cast<double>(characters) * points * 10;
}

}  // namespace zorvik
