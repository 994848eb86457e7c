#pragma once
// How the window program has the C library keep its memory, set once at the start of main.
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace lm::app {

// Rasters of a whole screen come and go while a scene starts. Left to itself the C library
// maps each one afresh and unmaps it when freed, and the kernel then clears and maps every
// page again; kept in the heap, the next raster reuses the same pages.
inline void keep_big_blocks_in_heap() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
}

} // namespace lm::app
