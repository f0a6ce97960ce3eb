#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>

namespace zorvik {

/// Which file a path named when it was looked at: its device and inode. A
/// file renamed keeps them; a new file made under the old name gets others.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

/// The identity of the file at `path` now; nothing when there is none.
std::optional<FileIdentity> identityOf(const std::filesystem::path& path);

}  // namespace zorvik
