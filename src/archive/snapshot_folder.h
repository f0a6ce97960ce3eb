#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik {

/// The snapshot folder "pic" inside the data folder.
std::filesystem::path picFolder(const std::filesystem::path& dataDir);

/// True for a name without a folder part: not empty, no '/', '\\' or NUL,
/// and neither "." nor "..".
bool isPlainFileName(std::string_view fileName);

/// True when the image manager lists the file: its name ends in ".png" (ASCII
/// letters in any case, as the Windows wildcard "*.png" matched) and is longer
/// than 10 characters, counted as UTF-8 characters, not bytes.
bool isListedSnapshot(std::string_view fileName);

/// Names (UTF-8, no folder) of the listed snapshots among the folder's regular
/// files, in the order the directory listing returns them, unsorted. A missing
/// or unreadable folder gives an empty list.
std::vector<std::string> listSnapshots(const std::filesystem::path& picDir);

/// True when the folder holds at least one regular file of any name; false
/// when it is empty or missing.
bool folderHasAnyFile(const std::filesystem::path& picDir);

/// Stores encoded picture bytes as picDir/fileName, creating the folder when
/// missing and replacing a file of the same name through a temporary file and
/// a rename. Returns the reason when nothing was written.
std::optional<std::string> saveSnapshotBytes(const std::filesystem::path& picDir, std::string_view fileName,
                                             std::string_view bytes);

/// Deletes picDir/fileName. Refuses a name that is not plain (see
/// isPlainFileName) and a folder. Returns the reason when nothing was deleted.
std::optional<std::string> deleteSnapshot(const std::filesystem::path& picDir, std::string_view fileName);

}  // namespace zorvik
