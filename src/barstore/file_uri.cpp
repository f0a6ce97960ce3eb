/*
 * Builds SQLite's "file:" URI from a path, percent-escaping only '%', '?' and '#', so '#' becomes
 * "%23" and '?' becomes "%3F".
 */
#include "barstore/file_uri.h"

namespace zorvik {

std::string fileUri(const std::filesystem::path& path) {
    std::string uri = "file:";
    for (char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            // High nibble first, then low nibble, as two uppercase hex digits.
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri;
}

}  // namespace zorvik
