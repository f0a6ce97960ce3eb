/*
 * Reads and writes whole files on POSIX. Reading pours the file's stream buffer into a string.
 * Writing goes through a mkstemp temporary beside the target: it is written in full, synced, given
 * umask-based permissions, closed and renamed over the target. Every writer failure after mkstemp
 * removes the temporary, and each failure returns strerror's text; success returns nothing.
 */
#include "storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace zorvik {

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return content.str();
}

std::string firstLine(std::string_view content) {
    // When neither CR nor LF is found, end is npos and substr keeps the whole content.
    std::size_t end = content.find_first_of("\r\n");
    return std::string(content.substr(0, end));
}

std::optional<std::string> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temp = path;
    temp += ".tmp-XXXXXX";
    std::string pattern = temp.string();
    // mkstemp rewrites the six X's in place, so pattern then holds the temporary's real name for
    // unlink and rename.
    int fd = mkstemp(pattern.data());
    if (fd < 0) return std::string(std::strerror(errno));
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return std::optional<std::string>(std::strerror(error));
    };
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    // write may take fewer bytes than asked, so the loop advances by what it wrote; EINTR retries
    // the same chunk.
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // The data must be on disk before the rename makes it the file's content.
    if (::fsync(fd) != 0) return fail(errno);
    // mkstemp creates 0600; a user file gets the usual permissions.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(pattern.c_str());
        return std::string(std::strerror(error));
    }
    // The temporary lies in path's own folder, so rename replaces the file within one file system.
    if (std::rename(pattern.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(pattern.c_str());
        return std::string(std::strerror(error));
    }
    return std::nullopt;
}

}  // namespace zorvik
