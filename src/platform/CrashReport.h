#pragma once
#include "Kafle.h"

namespace kafle
{

// On a fatal signal (segmentation fault, abort, bus or floating-point error)
// writes the signal and a backtrace to standard error before the process ends,
// so a crash in the field or in a window test leaves something to go on.
void installCrashReport();

} // namespace kafle
