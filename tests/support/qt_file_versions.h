#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "archive/qt_snapshot.h"
#include "archive/snapshot_folder.h"
#include "storage/atomic_file.h"
#include "storage/text_codec.h"
#include "watchlist/watchlist.h"

namespace zorvik {

/// The data files the kill test watches, named as on the write loop's
/// command line: "my.txt", "dmjx.txt" or "snapshot".
enum class RewrittenFile { Watchlist, Directory, Snapshot };

inline std::optional<RewrittenFile> rewrittenFileNamed(std::string_view name) {
    if (name == "my.txt") return RewrittenFile::Watchlist;
    if (name == "dmjx.txt") return RewrittenFile::Directory;
    if (name == "snapshot") return RewrittenFile::Snapshot;
    return std::nullopt;
}

/// The snapshot's file name in the pic folder.
inline constexpr std::string_view kRewrittenSnapshotName = "上证指数_000001_日线_20261211_.png";

/// Two large versions of one data file, and the program's own writer for it:
/// Watchlist::SAVE for my.txt, writeFileAtomically (the store of DMJX) for
/// dmjx.txt, saveSnapshotBytes (the store of SAPC) for a snapshot. The
/// versions differ in length, so a cut-off copy of one is never the other.
class FileVersions {
public:
    FileVersions(RewrittenFile file, std::filesystem::path dataDir)
        : m_file(file), m_dataDir(std::move(dataDir)) {
        for (int v = 0; v < 2; ++v) {
            if (file == RewrittenFile::Watchlist) m_watchlists[v] = Watchlist(watchlistRecords(v));
            if (file == RewrittenFile::Directory) m_bytes[v] = directoryBytes(v);
            if (file == RewrittenFile::Snapshot) m_bytes[v] = snapshotBytes(v);
        }
    }

    /// Where the file lies in the data folder.
    std::filesystem::path path() const {
        switch (m_file) {
            case RewrittenFile::Watchlist:
                return m_dataDir / "my.txt";
            case RewrittenFile::Directory:
                return m_dataDir / "dmjx.txt";
            case RewrittenFile::Snapshot:
                return picFolder(m_dataDir) / std::string(kRewrittenSnapshotName);
        }
        return {};
    }

    /// Writes version 0 or 1; the reason of a failure.
    std::optional<std::string> write(int version) const {
        switch (m_file) {
            case RewrittenFile::Watchlist:
                return m_watchlists[version].SAVE(path());
            case RewrittenFile::Directory:
                return writeFileAtomically(path(), m_bytes[version]);
            case RewrittenFile::Snapshot:
                return saveSnapshotBytes(picFolder(m_dataDir), kRewrittenSnapshotName, m_bytes[version]);
        }
        return "unknown file";
    }

    const Watchlist& watchlist(int version) const { return m_watchlists[version]; }

    static std::vector<WatchRecord> watchlistRecords(int version) {
        std::vector<WatchRecord> records;
        const int count = version == 0 ? 12000 : 9000;
        for (int i = 0; i < count; ++i) {
            const std::string code = std::to_string(600000 + i * (version + 1));
            records.push_back({code, (version == 0 ? "股票" : "证券") + std::to_string(i), "sh" + code});
        }
        return records;
    }

private:
    static std::string directoryBytes(int version) {
        std::string line;
        const int count = version == 0 ? 30000 : 24000;
        for (int i = 0; i < count; ++i) {
            line += std::to_string(100000 + i) + (version == 0 ? ",名称" : ",简称") + std::to_string(i) +
                    ",MC" + std::to_string(i % 97) + "$";
        }
        return utf8ToGbk(line) + "\r\n";
    }

    static std::string snapshotBytes(int version) {
        QImage image(version == 0 ? QSize(1000, 600) : QSize(900, 700), QImage::Format_RGB32);
        // The resolution stored in the PNG would otherwise follow the screen.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(QColor(40, 40, 40));
        QPainter painter(&image);
        painter.fillRect(QRect(100, 100, 300 + 200 * version, 400), version == 0 ? Qt::red : Qt::green);
        painter.end();
        const QByteArray png = encodePng(image);
        if (png.isEmpty()) throw std::runtime_error("no PNG encoder");
        return std::string(png.constData(), static_cast<std::size_t>(png.size()));
    }

    RewrittenFile m_file;
    std::filesystem::path m_dataDir;
    std::array<Watchlist, 2> m_watchlists;
    std::array<std::string, 2> m_bytes;
};

}  // namespace zorvik
