#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "market/bar_table.h"
#include "market/current_security.h"

namespace zorvik {

/// Height of the background strip under the three panels, in twips.
inline constexpr double kSnapshotStripTwips = 100;

/// Stacks the three panel pictures top to bottom on one canvas. Sizes are in
/// logical (device-independent) pixels: the canvas is as wide as panel 0 and
/// 3 × panel 0's height + the 100-twip strip high, the strip converted at
/// `logicalDpi` and rounded to the nearest pixel (half away from zero). The
/// canvas carries panel 0's device pixel ratio, is cleared to the panels'
/// background 40,40,40, and gets panel 0 at (0, 0), panel 1 at (0, h0) and
/// panel 2 at (0, h0 + h1), each at its own size. Only the drawers' back
/// buffers come in, so the crosshair hairs and value box, painted on the
/// widgets, never reach the image. A null or empty panel is skipped and counts
/// as height 0; without panel 0 the result is a null image.
QImage composeSnapshot(const std::array<const QPixmap*, 3>& panels, double logicalDpi);

/// The image as PNG bytes (Qt's PNG writer, default compression); empty when
/// it cannot be encoded.
QByteArray encodePng(const QImage& image);

/// Result of SAPC: the file written, or why nothing was written.
struct SnapshotOutcome {
    std::optional<std::filesystem::path> file;
    std::string failure;  ///< empty when the file was written

    bool saved() const { return file.has_value(); }
};

/// Saves a snapshot of the three panels: composes them (composeSnapshot),
/// encodes PNG bytes, and writes them as picFolder(dataDir) / the
/// snapshotFileName of the security, period label and newest bar, creating
/// the folder when missing. The file is written to a temporary file and
/// renamed into place, so a snapshot of the same name (same security, period
/// and bar date) is replaced whole.
SnapshotOutcome SAPC(const std::array<const QPixmap*, 3>& panels, double logicalDpi,
                     const CurrentSecurity& security, const std::string& periodLabel, const BarTable& bars,
                     const std::filesystem::path& dataDir);

/// Confirmation after a save: "图形已经保存，可在图形管理中查看！" when the file
/// was written, else "图形未能保存：" followed by the reason.
QString snapshotConfirmation(const SnapshotOutcome& outcome);

}  // namespace zorvik
