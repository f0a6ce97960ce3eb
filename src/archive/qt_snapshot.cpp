/*
 * Turns the three chart panel pictures into a saved PNG snapshot. composeSnapshot stacks the
 * panels on a background canvas, encodePng turns the canvas into bytes, and SAPC chains the two
 * with the snapshot's name and the folder writer. SAPC stops at the first step that fails and puts
 * its reason in SnapshotOutcome, which snapshotConfirmation turns into the message for the user.
 */
#include "archive/qt_snapshot.h"

#include <QBuffer>
#include <QColor>
#include <QPainter>
#include <cmath>

#include "archive/snapshot_folder.h"
#include "archive/snapshot_name.h"
#include "chart/chart_palette.h"
#include "qt/twips_scale.h"

namespace zorvik {
namespace {

// Built once from the chart palette, so the areas the panels leave uncovered match the panels' own
// fill.
const QColor kCanvasBackground(palette::background.r, palette::background.g, palette::background.b);

bool usable(const QPixmap* panel) {
    return panel != nullptr && !panel->isNull();
}

// Rounds the device-independent height, so a panel of 300.4 logical pixels counts as 300; a
// missing panel counts as 0 and moves the panels below it up.
int logicalHeight(const QPixmap* panel) {
    return usable(panel) ? static_cast<int>(std::lround(panel->deviceIndependentSize().height())) : 0;
}

}  // namespace

QImage composeSnapshot(const std::array<const QPixmap*, 3>& panels, double logicalDpi) {
    if (!usable(panels[0])) return {};
    const double ratio = panels[0]->devicePixelRatio();
    const int width = static_cast<int>(std::lround(panels[0]->deviceIndependentSize().width()));
    const int h0 = logicalHeight(panels[0]);
    const int h1 = logicalHeight(panels[1]);
    const int strip = TwipsScale(logicalDpi).pixels({kSnapshotStripTwips});
    const int height = 3 * h0 + strip;

    // Sized in device pixels: at ratio 2, a canvas of 800 x 600 logical pixels becomes 1600 x
    // 1200, and setDevicePixelRatio lets the painter keep working in logical coordinates.
    QImage canvas(static_cast<int>(std::lround(width * ratio)), static_cast<int>(std::lround(height * ratio)),
                  QImage::Format_RGB32);
    if (canvas.isNull()) return {};
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(kCanvasBackground);

    QPainter painter(&canvas);
    const std::array<int, 3> tops{0, h0, h0 + h1};
    for (std::size_t i = 0; i < panels.size(); ++i) {
        if (usable(panels[i])) painter.drawPixmap(QPointF(0, tops[i]), *panels[i]);
    }
    return canvas;
}

QByteArray encodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
    return bytes;
}

SnapshotOutcome SAPC(const std::array<const QPixmap*, 3>& panels, double logicalDpi,
                     const CurrentSecurity& security, const std::string& periodLabel, const BarTable& bars,
                     const std::filesystem::path& dataDir) {
    const std::filesystem::path picDir = picFolder(dataDir);
    const std::string name = snapshotFileName(security, periodLabel, bars);
    const QImage canvas = composeSnapshot(panels, logicalDpi);
    // Reached when panel 0 is missing or empty, or the canvas could not be made, so nothing is
    // written.
    if (canvas.isNull()) return {std::nullopt, "the chart panels hold no picture"};
    // PNG, as the name says: BMP bytes under that name fail in tools that
    // trust the extension.
    const QByteArray png = encodePng(canvas);
    if (png.isEmpty()) return {std::nullopt, "the picture could not be encoded as PNG"};
    if (auto failure = saveSnapshotBytes(picDir, name, std::string_view(png.constData(), png.size())))
        return {std::nullopt, *failure};
    return {picDir / std::filesystem::path(name), {}};
}

QString snapshotConfirmation(const SnapshotOutcome& outcome) {
    if (outcome.saved()) return QStringLiteral("图形已经保存，可在图形管理中查看！");
    return QStringLiteral("图形未能保存：") + QString::fromStdString(outcome.failure);
}

}  // namespace zorvik
