/*
 * Builds snapshot file names from the security, the period label and the newest bar's date, and
 * cuts them apart again for the image manager's list entries and captions. fileNameParts undoes
 * joinName only while no part holds '_' or a blank; fileNameSafe keeps both, so such a name gives
 * shifted pieces.
 */
#include "archive/snapshot_name.h"

#include "archive/date_key.h"

namespace zorvik {

namespace {

bool refusedInFileName(unsigned char c) {
    if (c < 0x20 || c == 0x7F) return true;
    switch (c) {
        case '/':
        case '\\':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|':
            return true;
        default:
            return false;
    }
}

std::string joinName(const CurrentSecurity& security, std::string_view periodLabel,
                     std::string_view dateKey) {
    // The "_" before ".png" makes the extension a piece of its own, piece 4, when the name is cut
    // at '_'.
    return fileNameSafe(security.name) + "_" + fileNameSafe(security.code) + "_" + fileNameSafe(periodLabel) +
           "_" + std::string(dateKey) + "_.png";
}

}  // namespace

std::string fileNameSafe(std::string_view part) {
    std::string safe(part);
    // Bytes of multi-byte UTF-8 characters are all >= 0x80 and never replaced.
    for (char& c : safe) {
        if (refusedInFileName(static_cast<unsigned char>(c))) c = '-';
    }
    return safe;
}

std::string snapshotFileName(const CurrentSecurity& security, std::string_view periodLabel,
                             std::optional<DateTime> newestBarDate) {
    if (!newestBarDate) return "_.png";
    return joinName(security, periodLabel, DateKey(*newestBarDate));
}

std::string snapshotFileName(const CurrentSecurity& security, std::string_view periodLabel,
                             const BarTable& bars) {
    if (bars.rows.empty()) return "_.png";
    const std::optional<DateTime>& date = bars.rows.back().date;
    return joinName(security, periodLabel, date ? DateKey(*date) : std::string());
}

FileNameParts fileNameParts(std::string_view fileName) {
    FileNameParts parts;
    std::size_t piece = 0;
    for (char c : fileName) {
        if (c == '_' || c == ' ') {
            // Stops at the separator that would start piece 11, which drops everything after it;
            // two separators in a row leave an empty piece, so "a__b" gives "a", "" and "b".
            if (++piece == parts.size()) break;
        } else {
            parts[piece] += c;
        }
    }
    return parts;
}

std::string listEntry(const FileNameParts& parts) {
    return parts[0] + " " + parts[2] + " " + parts[3];
}

std::string pictureCaption(const FileNameParts& parts) {
    return parts[0] + " " + parts[1] + " " + parts[2] + " " + parts[3];
}

}  // namespace zorvik
