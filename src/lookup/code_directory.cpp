#include "lookup/code_directory.h"

#include "lookup/embedded_directory.h"
#include "market/split_text.h"
#include "storage/atomic_file.h"
#include "storage/text_codec.h"

namespace zorvik {
namespace {

std::string fieldAt(const std::vector<std::string_view>& fields, std::size_t index) {
    return index < fields.size() ? std::string(fields[index]) : std::string();
}

// The bytes to store as a missing dmjx.txt: a download that holds a record,
// else the embedded copy. An error page or a cut-off transfer must never be
// stored, since an existing file is not downloaded again.
std::string freshDirectory(const std::optional<std::string>& directoryUrl, const Downloader& download) {
    if (directoryUrl && download) {
        std::optional<std::string> body = download(*directoryUrl + "/zorvik/dmjx.txt");
        if (body && !parseDirectoryFile(*body).empty()) return std::move(*body);
    }
    return std::string(zorvik_embedded_directory());
}

}  // namespace

CodeDirectory parseDirectoryLine(std::string_view utf8) {
    std::vector<std::string_view> pieces = splitText(utf8, "$");
    // The piece after the last "$" is not a closed record.
    if (!pieces.empty()) pieces.pop_back();
    CodeDirectory directory;
    directory.reserve(pieces.size());
    for (std::string_view piece : pieces) {
        std::vector<std::string_view> fields = splitText(piece, ",");
        directory.push_back({fieldAt(fields, 0), fieldAt(fields, 1), fieldAt(fields, 2)});
    }
    return directory;
}

CodeDirectory parseDirectoryFile(std::string_view gbk) {
    return parseDirectoryLine(gbkToUtf8(firstLine(gbk)));
}

namespace {

// The records of an existing file, even an empty one; nothing when there is
// no file.
std::optional<CodeDirectory> storedDirectory(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return std::nullopt;
    std::optional<std::string> content = readWholeFile(path);
    return content ? parseDirectoryFile(*content) : CodeDirectory{};
}

}  // namespace

CodeDirectory readDirectory(const std::filesystem::path& dataDir) {
    if (std::optional<CodeDirectory> stored = storedDirectory(dataDir / "dmjx.txt"))
        return std::move(*stored);
    return parseDirectoryFile(zorvik_embedded_directory());
}

CodeDirectory DMJX(const std::filesystem::path& dataDir, const std::optional<std::string>& directoryUrl,
                   const Downloader& download) {
    const std::filesystem::path path = dataDir / "dmjx.txt";
    if (std::optional<CodeDirectory> stored = storedDirectory(path)) return std::move(*stored);
    std::string fresh = freshDirectory(directoryUrl, download);
    // A folder we cannot write only costs the file; the directory still works.
    writeFileAtomically(path, fresh);
    return parseDirectoryFile(fresh);
}

}  // namespace zorvik
