/*
 * Reads the drawings of one security and applies batches of drawing edits. applyDrawings restores
 * the caller's change and runs applyDrawingsOnce through writeAtPath, which can repeat it after
 * following a replaced file. Each run writes the whole batch in one IMMEDIATE transaction, stamped
 * with a single time.
 */
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Transaction.h>

#include "barstore/bar_store.h"
#include "barstore/drawing_rows.h"
#include "barstore/store_schema.h"
#include "barstore/write_at_path.h"

namespace zorvik {

std::optional<std::vector<Drawing>> BarStore::drawings(const std::string& symbol) {
    if (m_version < kDrawingsSchemaVersion) return std::vector<Drawing>{};
    try {
        return readDrawings(*m_db, symbol);
    } catch (const SQLite::Exception& e) {
        failed(e, e.getErrorCode());
        return std::nullopt;
    }
}

bool BarStore::applyDrawings(DrawingChange& change) {
    // Written again after a replaced file, the change starts from what the caller gave.
    const DrawingChange given = change;
    return writeAtPath(
        [&] {
            change = given;
            return applyDrawingsOnce(change);
        },
        [](const std::string&) { return false; });
}

bool BarStore::applyDrawingsOnce(DrawingChange& change) {
    if (m_readOnly || m_version < kDrawingsSchemaVersion) {
        m_lastFailure = "the store cannot be written";
        return false;
    }
    try {
        SQLite::Transaction transaction(*m_db, SQLite::TransactionBehavior::IMMEDIATE);
        // One time stamp is shared by every drawing written in this batch.
        const std::int64_t at = now().time_since_epoch().count();
        for (DrawingEdit& edit : change.edits) {
            // The old row is deleted only when the drawing is removed or its id changes. Example:
            // before id 3, after id 5 deletes row 3 and writes row 5. When the id is the same,
            // writeDrawing writes over the row instead.
            if (edit.before && (!edit.after || edit.after->id != edit.before->id))
                deleteDrawing(*m_db, *edit.before);
            if (edit.after) writeDrawing(*m_db, *edit.after, at);
        }
        transaction.commit();
        return true;
    } catch (const SQLite::Exception& e) {
        failed(e, e.getErrorCode());
        return false;
    }
}

}  // namespace zorvik
