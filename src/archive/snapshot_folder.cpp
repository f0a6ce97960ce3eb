/*
 * Manages the snapshot folder on disk: where it lies, which file names are plain and which are
 * listed, listing and probing it, and writing or deleting single files. Every filesystem call
 * takes an error_code, so a failure becomes an empty list, false or a returned reason instead of
 * an exception. Writing and deleting both check isPlainFileName first, so a name with a folder
 * part is refused before any path is built from it.
 */
#include "archive/snapshot_folder.h"

#include <system_error>

#include "storage/atomic_file.h"

namespace zorvik {

namespace fs = std::filesystem;

namespace {

std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    // Every byte but a continuation byte (10xxxxxx) starts a character.
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

bool endsWithPngAnyCase(std::string_view name) {
    constexpr std::string_view kExtension = ".png";
    // Only ASCII capitals are folded, so ".PNG" and ".Png" match while any other spelling of the
    // extension does not.
    if (name.size() < kExtension.size()) return false;
    std::string_view tail = name.substr(name.size() - kExtension.size());
    for (std::size_t i = 0; i < kExtension.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kExtension[i]) return false;
    }
    return true;
}

}  // namespace

fs::path picFolder(const fs::path& dataDir) {
    return dataDir / "pic";
}

bool isPlainFileName(std::string_view fileName) {
    return !fileName.empty() && fileName != "." && fileName != ".." &&
           fileName.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool isListedSnapshot(std::string_view fileName) {
    // Counts characters, not bytes: four three-byte Chinese characters plus "_.png" make 17 bytes
    // but only 9 characters, so such a name is not listed.
    return endsWithPngAnyCase(fileName) && utf8Length(fileName) > 10;
}

std::vector<std::string> listSnapshots(const fs::path& picDir) {
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator entries(picDir, error);
    if (error) return names;
    // increment(error) is used instead of ++ so that a failing step sets the error rather than
    // throwing; the loop then stops and returns the names found so far.
    for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
        if (error) break;
        std::error_code typeError;
        // An entry whose type cannot be read counts as not regular and is skipped.
        if (!entries->is_regular_file(typeError)) continue;
        std::string name = entries->path().filename().string();
        if (isListedSnapshot(name)) names.push_back(std::move(name));
    }
    return names;
}

bool folderHasAnyFile(const fs::path& picDir) {
    std::error_code error;
    fs::directory_iterator entries(picDir, error);
    if (error) return false;
    for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
        if (error) break;
        std::error_code typeError;
        if (entries->is_regular_file(typeError)) return true;
    }
    return false;
}

std::optional<std::string> saveSnapshotBytes(const fs::path& picDir, std::string_view fileName,
                                             std::string_view bytes) {
    if (!isPlainFileName(fileName)) return "not a plain file name: " + std::string(fileName);
    std::error_code error;
    // Creating a folder that already exists is not an error, so an existing picDir passes straight
    // on.
    fs::create_directories(picDir, error);
    if (error) return "cannot create folder " + picDir.string() + ": " + error.message();
    return writeFileAtomically(picDir / fs::path(std::string(fileName)), bytes);
}

std::optional<std::string> deleteSnapshot(const fs::path& picDir, std::string_view fileName) {
    if (!isPlainFileName(fileName)) return "not a plain file name: " + std::string(fileName);
    fs::path path = picDir / fs::path(std::string(fileName));
    std::error_code error;
    // symlink_status looks at a link itself, so a link is removed rather than the file it points
    // to; a status that cannot be read counts as no such file.
    fs::file_status status = fs::symlink_status(path, error);
    if (!fs::exists(status)) return "no such file: " + path.string();
    if (fs::is_directory(status)) return "not a file: " + path.string();
    if (!fs::remove(path, error)) return "cannot delete " + path.string() + ": " + error.message();
    return std::nullopt;
}

}  // namespace zorvik
