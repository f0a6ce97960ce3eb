#pragma once

namespace zorvik {

/// Sets up the main thread's heap so that the window's large blocks (its
/// back store above all, 8 MB at full HD) are filled in huge pages where the
/// system hands them out on request (transparent huge pages in "madvise"
/// mode). Where page faults are slow, as on the virtual machines the start is
/// measured on (about 12 µs each), touching 2,000 fresh pages for the first
/// paint cost more than drawing it. Call first thing in main(), before Qt
/// allocates. Returns whether the heap was set up; where the allocator or the
/// system does not take the request, nothing changes.
bool prepareHugePageHeap();

}  // namespace zorvik
