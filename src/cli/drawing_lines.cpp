/*
 * Turns stored drawings into the tab-separated text the list command prints, one line per drawing
 * with columns in a fixed order. Only the note text is escaped, so a tab or line end inside a note
 * cannot split a line or add a column.
 */
#include "drawing_lines.h"

#include "drawings/drawing_kind.h"
#include "drawings/drawings_json.h"
#include "format/number_text.h"

namespace zorvik {
namespace {

// The backslash is doubled as well, so the result is unambiguous: a note holding a real line end
// becomes \n, while one holding a backslash followed by n becomes \\n.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string drawingLines(const std::vector<Drawing>& drawings) {
    std::string out;
    for (const Drawing& drawing : drawings) {
        out += std::to_string(drawing.id) + '\t' + std::string(kindName(drawing.kind)) + '\t' +
               (drawing.family == DrawingFamily::Minute ? "minute" : "adjusted") + '\t';
        for (std::size_t i = 0; i < drawing.points.size(); ++i) {
            if (i > 0) out += "; ";
            out += drawingTimeText(drawing.points[i].time) + ' ' + shortestText(drawing.points[i].price);
        }
        out += '\t' + drawingColorText(drawing.style.color) + '\t' + std::to_string(drawing.style.width) +
               '\t' + (drawing.style.dashed ? "dashed" : "solid") + '\t' +
               (drawing.style.locked ? "locked" : "unlocked") + '\t' + escaped(drawing.text) + '\n';
    }
    return out;
}

}  // namespace zorvik
