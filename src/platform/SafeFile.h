#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include "Kafle.h"

namespace kafle
{

// Writes size bytes to path through a temporary file beside it ("<path>.saving"),
// flushed to disk, renamed over path, and the folder flushed so that the
// rename survives a power cut: a failure at any step leaves the old file as it
// was (once the rename is done a failing folder flush is still reported, the
// new file in place). The old file's permission bits are kept. False on
// failure (the temporary file is removed), errno telling why.
bool replaceFileContents(const std::string& path, const void* data, size_t size);

// The two halves of replaceFileContents, for saving several files as one: the
// bytes go to "<path>.saving", flushed to disk, with the permission bits of the
// file at path; commitTemporary then renames it over path (the folder is not
// flushed: the caller does that once for the set). A failed write removes its
// temporary file; discardTemporary removes one that is not wanted.
bool writeTemporary(const std::string& path, const void* data, size_t size);
bool commitTemporary(const std::string& path);
void discardTemporary(const std::string& path);
// The temporary a path is written to first.
std::string temporaryPath(const std::string& path);

// Writes bytes straight to path (made, or cut to nothing first) and flushes
// them to disk: no temporary, for a file whose reader tells a cut one from a
// whole one. False with errno set on failure (what was written stays).
bool writeFlushed(const std::string& path, const void* data, size_t size);

// The single steps of a save, each asking the step hook first. They return
// false with errno set when the step fails.
bool renameFile(const std::string& from, const std::string& to);
bool linkFile(const std::string& existing, const std::string& newName);
// A file that is not there counts as removed.
bool removeFile(const std::string& path);
// Flushes a folder's entries (new, renamed and removed names) to disk.
bool flushFolder(const std::string& folder);
// The folder a path lies in ("." for a bare name).
std::string folderOf(const std::string& path);

// Called before each chunk goes to the temporary file and once after the last,
// with the bytes written so far; false makes the save fail there as a full disk
// would. Lets tests break a save half-way. An empty function removes it.
using SafeFileWriteHook = std::function<bool(const std::string& temporaryPath, size_t written)>;
void setSafeFileWriteHook(SafeFileWriteHook hook);

// Every step that changes what is on disk, for fault injection: asked before
// the step runs, false makes the step fail as a failing disk would (errno
// EIO, or what the hook set); a hook that throws stops the save there, as a
// process killed at that instant (what was done stays done). An empty
// function removes it.
enum class FileStep
{
    Write,        // a chunk of a file's bytes (also once after the last)
    Flush,        // a file's bytes to disk
    Rename,       // path: the name being replaced
    Link,         // path: the new name
    Remove,       // path: the name removed
    FlushFolder,  // path: the folder
};
using SafeFileStepHook = std::function<bool(FileStep step, const std::string& path)>;
void setSafeFileStepHook(SafeFileStepHook hook);
const char* fileStepName(FileStep step);

} // namespace kafle
