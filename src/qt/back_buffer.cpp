#include "qt/back_buffer.h"

#include <sys/mman.h>

#include <QImage>
#include <cstddef>
#include <cstdint>

namespace zorvik {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kPage = 4096;

struct Mapping {
    void* start;
    std::size_t length;
};

void unmap(void* info) {
    auto* mapping = static_cast<Mapping*>(info);
    ::munmap(mapping->start, mapping->length);
    delete mapping;
}

// `bytes` of fresh memory starting on a huge-page boundary, with the advice
// to back it with huge pages; the part past the last whole huge page uses
// ordinary pages, so nothing is wasted. Nothing when it cannot be mapped.
Mapping* mapHugePageAligned(std::size_t bytes) {
    const std::size_t length = (bytes + kPage - 1) / kPage * kPage;
    // Mapped a huge page longer than needed, then trimmed to the aligned part.
    void* raw =
        ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto base = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (base + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > base) ::munmap(raw, aligned - base);
    const std::size_t tail = base + length + kHugePage - (aligned + length);
    if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + length), tail);
    void* start = reinterpret_cast<void*>(aligned);
    // Only advice: where the kernel keeps ordinary pages the memory still works.
    ::madvise(start, length, MADV_HUGEPAGE);
    return new Mapping{start, length};
}

}  // namespace

QImage backBufferImage(QSize devicePixels) {
    const QImage::Format format = QImage::Format_RGB32;
    const qsizetype bytesPerLine = qsizetype{devicePixels.width()} * 4;
    const std::size_t bytes = static_cast<std::size_t>(bytesPerLine) * std::size_t(devicePixels.height());
    if (devicePixels.isEmpty() || bytes < kHugePage) return QImage(devicePixels, format);
    Mapping* mapping = mapHugePageAligned(bytes);
    if (!mapping) return QImage(devicePixels, format);
    return QImage(static_cast<uchar*>(mapping->start), devicePixels.width(), devicePixels.height(),
                  bytesPerLine, format, unmap, mapping);
}

}  // namespace zorvik
