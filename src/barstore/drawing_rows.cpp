#include "barstore/drawing_rows.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <optional>

#include "barstore/bar_period.h"
#include "barstore/stored_date.h"
#include "drawings/drawing_kind.h"
#include "drawings/point_rebase.h"

namespace zorvik {
namespace {

const char* familyKey(DrawingFamily family) {
    return family == DrawingFamily::Minute ? "minute" : "adjusted";
}

int colorValue(Rgb color) {
    return (color.r & 0xFF) << 16 | (color.g & 0xFF) << 8 | (color.b & 0xFF);
}

// The close of the stored day bar of `symbol` at or before the date of
// `time`: the bar a point on that day stands on.
class DayClose {
public:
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
        m_query.bind(3, storedDate(DateTime{time.year, time.month, time.day, 23, 59, 59}));
        if (!m_query.executeStep()) return std::nullopt;
        return m_query.getColumn(0).getDouble();
    }

private:
    SQLite::Statement m_query;
};

void writePoints(SQLite::Database& db, const Drawing& drawing) {
    SQLite::Statement erase(db, "DELETE FROM drawing_points WHERE drawing_id = ?");
    erase.bind(1, drawing.id);
    erase.exec();
    SQLite::Statement insert(
        db, "INSERT INTO drawing_points (drawing_id, seq, at, price, basis) VALUES (?, ?, ?, ?, ?)");
    for (std::size_t i = 0; i < drawing.points.size(); ++i) {
        const DrawingPoint& point = drawing.points[i];
        insert.reset();
        insert.bind(1, drawing.id);
        insert.bind(2, static_cast<int>(i));
        insert.bind(3, storedDate(point.time));
        insert.bind(4, point.price);
        if (point.basis) {
            insert.bind(5, *point.basis);
        } else {
            insert.bind(5);
        }
        insert.exec();
    }
}

}  // namespace

std::vector<Drawing> readDrawings(SQLite::Database& db, const std::string& symbol) {
    std::vector<Drawing> drawings;
    SQLite::Statement rows(db,
                           "SELECT id, family, kind, label, color, width, dashed, locked FROM drawings"
                           " WHERE symbol = ? ORDER BY id");
    rows.bind(1, symbol);
    while (rows.executeStep()) {
        // A row of a kind this program does not know (a later one wrote it) is left out.
        const auto kind = kindNamed(rows.getColumn(2).getString());
        if (!kind) continue;
        Drawing drawing;
        drawing.id = rows.getColumn(0).getInt64();
        drawing.symbol = symbol;
        drawing.family =
            rows.getColumn(1).getString() == "minute" ? DrawingFamily::Minute : DrawingFamily::Adjusted;
        drawing.kind = *kind;
        drawing.text = rows.getColumn(3).getString();
        const int color = rows.getColumn(4).getInt();
        drawing.style = DrawingStyle{{color >> 16 & 0xFF, color >> 8 & 0xFF, color & 0xFF},
                                     rows.getColumn(5).getInt(),
                                     rows.getColumn(6).getInt() != 0,
                                     rows.getColumn(7).getInt() != 0};
        drawings.push_back(std::move(drawing));
    }
    SQLite::Statement points(db,
                             "SELECT at, price, basis FROM drawing_points WHERE drawing_id = ? ORDER BY seq");
    for (Drawing& drawing : drawings) {
        points.reset();
        points.bind(1, drawing.id);
        while (points.executeStep()) {
            std::optional<double> basis;
            if (!points.getColumn(2).isNull()) basis = points.getColumn(2).getDouble();
            drawing.points.push_back(
                {dateFromStored(points.getColumn(0).getInt64()), points.getColumn(1).getDouble(), basis});
        }
    }
    std::erase_if(drawings,
                  [](const Drawing& d) { return static_cast<int>(d.points.size()) != pointCount(d.kind); });
    return drawings;
}

void writeDrawing(SQLite::Database& db, Drawing& drawing, std::int64_t now) {
    if (drawing.family == DrawingFamily::Adjusted) {
        DayClose close(db, drawing.symbol);
        for (DrawingPoint& point : drawing.points) {
            // Without a day bar of its date the point has no basis until one is stored.
            point.basis = close.at(point.time);
        }
    } else {
        for (DrawingPoint& point : drawing.points) point.basis.reset();
    }
    SQLite::Statement row(
        db,
        "INSERT INTO drawings (id, symbol, family, kind, label, color, width, dashed, locked,"
        " created_at, changed_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?10)"
        " ON CONFLICT (id) DO UPDATE SET family = excluded.family, kind = excluded.kind,"
        " label = excluded.label, color = excluded.color, width = excluded.width,"
        " dashed = excluded.dashed, locked = excluded.locked, changed_at = excluded.changed_at"
        " RETURNING id");
    if (drawing.id != 0) {
        row.bind(1, drawing.id);
    } else {
        row.bind(1);
    }
    row.bind(2, drawing.symbol);
    row.bind(3, familyKey(drawing.family));
    row.bind(4, std::string(kindName(drawing.kind)));
    row.bind(5, drawing.text);
    row.bind(6, colorValue(drawing.style.color));
    row.bind(7, drawing.style.width);
    row.bind(8, drawing.style.dashed ? 1 : 0);
    row.bind(9, drawing.style.locked ? 1 : 0);
    row.bind(10, now);
    row.executeStep();
    drawing.id = row.getColumn(0).getInt64();
    row.reset();
    writePoints(db, drawing);
}

void deleteDrawing(SQLite::Database& db, std::int64_t id) {
    SQLite::Statement points(db, "DELETE FROM drawing_points WHERE drawing_id = ?");
    points.bind(1, id);
    points.exec();
    SQLite::Statement row(db, "DELETE FROM drawings WHERE id = ?");
    row.bind(1, id);
    row.exec();
}

void rebaseDrawings(SQLite::Database& db, const std::string& symbol, bool move, std::int64_t now) {
    std::vector<Drawing> drawings = readDrawings(db, symbol);
    DayClose close(db, symbol);
    SQLite::Statement update(
        db, "UPDATE drawing_points SET price = ?, basis = ? WHERE drawing_id = ? AND seq = ?");
    SQLite::Statement changed(db, "UPDATE drawings SET changed_at = ? WHERE id = ?");
    for (const Drawing& drawing : drawings) {
        if (drawing.family != DrawingFamily::Adjusted) continue;
        bool moved = false;
        for (std::size_t i = 0; i < drawing.points.size(); ++i) {
            const DrawingPoint& point = drawing.points[i];
            const DrawingPoint rebased = rebasedPoint(point, close.at(point.time), move);
            if (rebased == point) continue;
            moved = moved || rebased.price != point.price;
            update.reset();
            update.bind(1, rebased.price);
            update.bind(2, *rebased.basis);
            update.bind(3, drawing.id);
            update.bind(4, static_cast<int>(i));
            update.exec();
        }
        if (!moved) continue;
        changed.reset();
        changed.bind(1, now);
        changed.bind(2, drawing.id);
        changed.exec();
    }
}

}  // namespace zorvik
