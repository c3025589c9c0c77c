/*
 * Rounds the buffer's start up and its end down to 2 MB borders: one from 3 MB to 9 MB is advised
 * from 4 MB to 8 MB.
 */
#include "platform/HugePages.h"

#include <cstdint>
#include <sys/mman.h>
#include "Kafle.h"

namespace kafle
{

void preferHugePages(void* data, size_t bytes)
{
    const uintptr_t huge = uintptr_t(2) << 20;
    const uintptr_t first = (reinterpret_cast<uintptr_t>(data) + huge - 1) & ~(huge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(huge - 1);
    if (data != nullptr && end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE); // advice only: failure changes nothing
}

} // namespace kafle
