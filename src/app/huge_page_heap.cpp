#include "app/huge_page_heap.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace zorvik {
namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// Blocks below this come from the heap instead of a mapping of their own:
// glibc's own ceiling for the threshold it raises as mapped blocks are freed.
constexpr int kMappedFrom = 32 << 20;
// The heap taken at once and advised.
constexpr std::size_t kReserve = std::size_t{24} << 20;
// Free memory at the heap's top beyond this goes back to the system; above
// the reserve, so that the reserve stays.
constexpr int kTrimAbove = 32 << 20;

}  // namespace

bool prepareHugePageHeap() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    if (mallopt(M_MMAP_THRESHOLD, kMappedFrom) != 1 || mallopt(M_TRIM_THRESHOLD, kTrimAbove) != 1)
        return false;
    void* block = std::malloc(kReserve);
    if (!block) return false;
    const auto first = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t start = (first + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (first + kReserve) & ~(kHugePage - 1);
    const bool advised = ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) == 0;
    // Back to the heap's free top, from which the next blocks are cut.
    std::free(block);
    return advised;
#else
    return false;
#endif
}

}  // namespace zorvik
