#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Writes size bytes to path through a temporary file beside it ("<path>.saving"),
// flushed to disk and then renamed over path: a failure at any step leaves the
// old file as it was. The old file's permission bits are kept. False on failure
// (the temporary file is removed).
bool replaceFileContents(const std::string& path, const void* data, size_t size);

// The two halves of replaceFileContents, for saving several files as one: the
// bytes go to "<path>.saving", flushed to disk, with the permission bits of the
// file at path; commitTemporary then renames it over path. A failed write
// removes its temporary file; discardTemporary removes one that is not wanted.
bool writeTemporary(const std::string& path, const void* data, size_t size);
bool commitTemporary(const std::string& path);
void discardTemporary(const std::string& path);

// Called before each chunk goes to the temporary file and once after the last,
// with the bytes written so far; false makes the save fail there as a full disk
// would. Lets tests break a save half-way. An empty function removes it.
using SafeFileWriteHook = std::function<bool(const std::string& temporaryPath, size_t written)>;
void setSafeFileWriteHook(SafeFileWriteHook hook);
