#pragma once

#include <cstddef>
#include "Kafle.h"

namespace kafle
{

// Asks the kernel to back the whole 2 MB pages inside [data, data + bytes)
// with transparent huge pages (in the kernel's "madvise" mode, as on the
// machines this is measured on, only memory advised so gets them). The
// first touch of a fresh buffer then costs one page fault per 2 MB instead
// of one per 4 kB: filling the layer image of an 8192 world takes 1.0 s
// instead of 1.8 s on a virtual machine, where a fault is dear. Call before
// the memory is first written. Does nothing where the kernel offers no huge
// pages.
void preferHugePages(void* data, size_t bytes);

} // namespace kafle
