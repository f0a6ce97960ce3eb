/*
 * Keeps each symbol's drawings as rows of the drawings table, one row per symbol and id, with all
 * of a drawing's points packed into one text column that pointsText writes and pointsOf reads
 * back. readDrawings leaves out rows it cannot parse. writeDrawing inserts or updates a row; for
 * forward-adjusted drawings it first gives each point a basis taken from DayClose. rebaseDrawings
 * runs after a symbol's day bars change: it reads through readDrawings, recomputes each adjusted
 * point with rebasedPoint, and rewrites only the drawings whose points changed.
 */
#include "barstore/drawing_rows.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <charconv>
#include <optional>
#include <string_view>

#include "barstore/bar_period.h"
#include "barstore/stored_date.h"
#include "drawings/drawing_kind.h"
#include "drawings/point_rebase.h"
#include "format/number_text.h"

namespace zorvik {
namespace {

// Stored in the family column; readDrawings maps "minute" back to Minute and any other text to
// Adjusted.
const char* familyKey(DrawingFamily family) {
    return family == DrawingFamily::Minute ? "minute" : "adjusted";
}

// Packs the color into one integer as 0xRRGGBB, so r 0x12, g 0x34 and b 0x56 give 0x123456;
// readDrawings unpacks it with the same shifts.
int colorValue(Rgb color) {
    return (color.r & 0xFF) << 16 | (color.g & 0xFF) << 8 | (color.b & 0xFF);
}

// The close of the stored day bar of `symbol` at or before the date of
// `time`: the bar a point on that day stands on.
class DayClose {
public:
    // The symbol and the day period are bound once here. at() rebinds only the third parameter,
    // because resetting a statement keeps its earlier bindings.
    DayClose(SQLite::Database& db, const std::string& symbol)
        : m_query(db,
                  "SELECT close FROM bars WHERE series_id = (SELECT id FROM series WHERE symbol = ? AND "
                  "period = ?)"
                  " AND at <= ? ORDER BY at DESC LIMIT 1") {
        m_query.bind(1, symbol);
        m_query.bind(2, std::string(periodKey(BarPeriod::Day)));
    }

    std::optional<double> at(const DateTime& time) {
        m_query.reset();
        // Any time of day is widened to 23:59:59, so a bar stored at any time on that same day
        // still counts as at or before it.
        m_query.bind(3, storedDate(DateTime{time.year, time.month, time.day, 23, 59, 59}));
        // With no day bar on or before that date, the point gets no basis.
        if (!m_query.executeStep()) return std::nullopt;
        return m_query.getColumn(0).getDouble();
    }

private:
    SQLite::Statement m_query;
};

// The points as the points column keeps them.
std::string pointsText(const std::vector<DrawingPoint>& points) {
    std::string text;
    for (const DrawingPoint& point : points) {
        if (!text.empty()) text += ';';
        // Each point becomes "<stored time> <price> <basis>", with "-" for no basis, and points
        // are joined by ';'. Two points give "A 10 -;B 12.5 11", where A and B are their stored
        // times.
        text += std::to_string(storedDate(point.time)) + ' ' + shortestText(point.price) + ' ' +
                (point.basis ? shortestText(*point.basis) : std::string("-"));
    }
    return text;
}

template <class Number>
bool readNumber(std::string_view& text, Number& value) {
    // Parses a number at the front of the view and drops it from the view only on success; on
    // failure the view is unchanged and the caller gives up.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

// The points of a points column; nothing when it is not as pointsText writes it.
std::optional<std::vector<DrawingPoint>> pointsOf(std::string_view text) {
    // Empty text gives an empty list, not nothing; readDrawings then drops it at the point-count
    // check unless the kind takes zero points.
    std::vector<DrawingPoint> points;
    while (!text.empty()) {
        std::int64_t at = 0;
        DrawingPoint point;
        if (!readNumber(text, at) || !text.starts_with(' ')) return std::nullopt;
        text.remove_prefix(1);
        if (!readNumber(text, point.price) || !text.starts_with(' ')) return std::nullopt;
        text.remove_prefix(1);
        // A '-' where a basis would start means the point has none.
        if (text.starts_with('-')) {
            text.remove_prefix(1);
        } else {
            double basis = 0;
            if (!readNumber(text, basis)) return std::nullopt;
            point.basis = basis;
        }
        point.time = dateFromStored(at);
        points.push_back(point);
        // Points are separated by ';'; anything else after a point means the text is not in
        // pointsText's form.
        if (text.starts_with(';')) {
            text.remove_prefix(1);
        } else if (!text.empty()) {
            return std::nullopt;
        }
    }
    return points;
}

}  // namespace

std::vector<Drawing> readDrawings(SQLite::Database& db, const std::string& symbol) {
    std::vector<Drawing> drawings;
    SQLite::Statement rows(
        db,
        "SELECT id, family, kind, points, label, color, width, dashed, locked FROM drawings"
        " WHERE symbol = ? ORDER BY id");
    rows.bind(1, symbol);
    while (rows.executeStep()) {
        // A row this program cannot read (a kind a later one added) is left out.
        const auto kind = kindNamed(rows.getColumn(2).getString());
        auto points = pointsOf(rows.getColumn(3).getString());
        // The point count must match the kind, so no drawing is handed on with too few or too many
        // points.
        if (!kind || !points || static_cast<int>(points->size()) != pointCount(*kind)) continue;
        Drawing drawing;
        drawing.id = rows.getColumn(0).getInt64();
        drawing.symbol = symbol;
        drawing.family =
            rows.getColumn(1).getString() == "minute" ? DrawingFamily::Minute : DrawingFamily::Adjusted;
        drawing.kind = *kind;
        drawing.points = std::move(*points);
        drawing.text = rows.getColumn(4).getString();
        const int color = rows.getColumn(5).getInt();
        // Reverses colorValue: the top byte is red, then green, then blue.
        drawing.style = DrawingStyle{{color >> 16 & 0xFF, color >> 8 & 0xFF, color & 0xFF},
                                     rows.getColumn(6).getInt(),
                                     rows.getColumn(7).getInt() != 0,
                                     rows.getColumn(8).getInt() != 0};
        drawings.push_back(std::move(drawing));
    }
    return drawings;
}

void writeDrawing(SQLite::Database& db, Drawing& drawing, std::int64_t now) {
    if (drawing.family == DrawingFamily::Adjusted) {
        DayClose close(db, drawing.symbol);
        // Without a day bar at or before its date a point has no basis until one is stored.
        for (DrawingPoint& point : drawing.points) point.basis = close.at(point.time);
    } else {
        // Minute drawings keep no basis, and rebaseDrawings skips them.
        for (DrawingPoint& point : drawing.points) point.basis.reset();
    }
    if (drawing.id == 0)
        drawing.id = db.execAndGet("SELECT coalesce(max(id), 0) + 1 FROM drawings").getInt64();
    // ?11 fills both created_at and changed_at on insert. On conflict created_at is left alone, so
    // it keeps the time the row was first written.
    SQLite::Statement row(
        db,
        "INSERT INTO drawings (symbol, id, family, kind, points, label, color, width, dashed,"
        " locked, created_at, changed_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?11)"
        " ON CONFLICT (symbol, id) DO UPDATE SET family = excluded.family, kind = excluded.kind,"
        " points = excluded.points, label = excluded.label, color = excluded.color,"
        " width = excluded.width, dashed = excluded.dashed, locked = excluded.locked,"
        " changed_at = excluded.changed_at");
    row.bind(1, drawing.symbol);
    row.bind(2, drawing.id);
    row.bind(3, familyKey(drawing.family));
    row.bind(4, std::string(kindName(drawing.kind)));
    row.bind(5, pointsText(drawing.points));
    row.bind(6, drawing.text);
    row.bind(7, colorValue(drawing.style.color));
    row.bind(8, drawing.style.width);
    row.bind(9, drawing.style.dashed ? 1 : 0);
    row.bind(10, drawing.style.locked ? 1 : 0);
    row.bind(11, now);
    row.exec();
}

void deleteDrawing(SQLite::Database& db, const Drawing& drawing) {
    SQLite::Statement row(db, "DELETE FROM drawings WHERE symbol = ? AND id = ?");
    row.bind(1, drawing.symbol);
    row.bind(2, drawing.id);
    row.exec();
}

void rebaseDrawings(SQLite::Database& db, const std::string& symbol, bool move, std::int64_t now) {
    DayClose close(db, symbol);
    SQLite::Statement update(db,
                             "UPDATE drawings SET points = ?, changed_at = ? WHERE symbol = ? AND id = ?");
    // Rows that readDrawings leaves out are never rewritten here.
    for (Drawing& drawing : readDrawings(db, symbol)) {
        if (drawing.family != DrawingFamily::Adjusted) continue;
        // The copy lets an unchanged drawing be skipped, so its changed_at stays as it was.
        const std::vector<DrawingPoint> before = drawing.points;
        for (DrawingPoint& point : drawing.points) point = rebasedPoint(point, close.at(point.time), move);
        if (drawing.points == before) continue;
        // One statement serves every drawing; reset readies it before the new bindings.
        update.reset();
        update.bind(1, pointsText(drawing.points));
        update.bind(2, now);
        update.bind(3, symbol);
        update.bind(4, drawing.id);
        update.exec();
    }
}

}  // namespace zorvik
