#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// Replaces a set of files of one folder as one, so that after a failure or
// a crash at any instant the set is all old or all new. Each file's new
// bytes are first written to its temporary (writeTemporary); then:
//
//   begin:   the journal (SaveJournal) naming every file with the size and
//            checksum of its new bytes, flushed to disk; each old file given
//            a second name ("<path>.kept", a hard link); the folder flushed;
//   commit:  each temporary renamed over its file (where there are no hard
//            links, the old file moved aside first). A failure on the way
//            puts the old files back;
//   release: the folder flushed (the renames on disk), then the kept files
//            and the journal removed and the folder flushed again.
//
// The commit is only the renames, a matter of microseconds, so it may run on
// the frame thread while begin and release run on a worker. recover, at
// start, finds the journal of a save cut short and finishes it when every
// file is there in its new form (in place, or as its complete temporary),
// or else puts the old files back. No engine types.
class SaveCommit
{
public:
    static constexpr const char* KEPT_SUFFIX = ".kept";

    struct Planned
    {
        std::string path;
        uint64_t size = 0;
        uint32_t checksum = 0;  // SaveJournal::checksum of the new bytes
    };

    // With every temporary written and flushed: writes the journal and keeps
    // the old files. Empty on success, else the path that failed (the
    // journal and kept files are then removed; the temporaries are the
    // caller's, see abandon). Every file must lie in one folder.
    static std::string begin(const std::vector<Planned>& files);
    // Before the temporaries are written: a journal left in the folder by a
    // commit that could not put the old files back is settled first (recover),
    // or this save's kept files would mix with that one's. Empty when the
    // folder is clear, else the journal that could not be settled.
    static std::string settle(const std::vector<std::string>& paths);

    struct Result
    {
        std::string failed;     // the path that failed; empty when all are in place
        bool asBefore = true;   // on failure: every file is as it was
    };
    // Puts the temporaries in place, in order. On failure the files already
    // replaced are put back and the temporaries, the kept files and the
    // journal removed; when even that fails (asBefore false) the journal
    // stays, and the next start finishes or undoes the save.
    static Result commit(const std::vector<std::string>& paths);
    // After a commit that succeeded: flushes the renames to disk, then
    // removes the kept old files and the journal. False when the flush
    // failed: the new files are in place, and the journal stays for the
    // next start to complete the save. Later failures leave leftovers the
    // next start tidies up.
    static bool release(const std::vector<std::string>& paths);
    // Removes the temporaries, the kept files and the journal of a save that
    // will not be committed.
    static void abandon(const std::vector<std::string>& paths);

    struct Recovered
    {
        enum Outcome
        {
            Nothing,    // no sign of a save cut short
            Completed,  // finished: every file is the new one
            Undone,     // put back: every file is the old one
            Tidied,     // only leftovers of a save that had completed, removed
            Failed,     // could not finish or undo: the files may be mixed
        };
        Outcome outcome = Nothing;
        std::string log;     // one line for the log; empty for Nothing
        std::string notice;  // what the user is told; empty for Nothing and Tidied
    };
    // Looks in folder for a save cut short and finishes or undoes it.
    // worldFiles are the names a save may write there: their temporaries and
    // kept copies are removed when no journal is found, and an unreadable
    // journal is undone with them.
    static Recovered recover(const std::string& folder, const std::vector<std::string>& worldFiles);

    // The journal of the files in a folder ("<folder>/save.journal").
    static std::string journalPath(const std::string& folder);
    static std::string keptPath(const std::string& path);
};

} // namespace kafle
