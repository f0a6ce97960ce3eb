#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik {

/// One security the keyboard wizard can find (UTF-8 fields).
struct CodeRecord {
    std::string code;    ///< "600519"
    std::string name;    ///< "贵州茅台"
    std::string abbrev;  ///< upper-case letter code, "GZMT"
    bool operator==(const CodeRecord&) const = default;
};

/// The code directory, in the order of its file.
using CodeDirectory = std::vector<CodeRecord>;

/// Downloads a URL: the raw body on a completed transfer with HTTP status
/// 200, otherwise nothing.
using Downloader = std::function<std::optional<std::string>(const std::string& url)>;

/// Records of one directory line (UTF-8): each record is closed by "$" and
/// holds Code, Name and Abbrev separated by ",". The piece after the last "$"
/// is dropped, so a record without its closing "$" is lost; further fields
/// are ignored and missing ones stay empty.
CodeDirectory parseDirectoryLine(std::string_view utf8);

/// The records of the first line of GBK file content.
CodeDirectory parseDirectoryFile(std::string_view gbk);

/// Reads dataDir/dmjx.txt. When no file is there, first puts one in place,
/// atomically: the body of directoryUrl + "/zorvik/dmjx.txt" when a URL is
/// given, the download succeeded and the body holds at least one record,
/// otherwise the embedded directory. A folder that cannot be written still
/// yields the records of those bytes. An existing file, even an empty one,
/// is read as it is and never replaced.
/// Reads dataDir/dmjx.txt, or the embedded directory when there is no such
/// file; writes nothing (for commands that only read).
CodeDirectory readDirectory(const std::filesystem::path& dataDir);

CodeDirectory DMJX(const std::filesystem::path& dataDir, const std::optional<std::string>& directoryUrl,
                   const Downloader& download);

}  // namespace zorvik
