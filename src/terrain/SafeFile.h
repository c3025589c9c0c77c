#pragma once

#include <cstddef>
#include <string>

// Writes size bytes to path through a temporary file beside it, renamed over
// path once complete: a failure at any step leaves the old file as it was.
// False on failure (the temporary file is removed).
bool replaceFileContents(const std::string& path, const void* data, size_t size);
