// Feeds arbitrary bytes to the save journal's parser, the reader of a file
// the start finds in the world's Media/ folder after a crash. A journal it
// takes must be one the writer could have written: written back, it reads
// again to the same files.
#include "platform/SaveJournal.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace kafle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    SaveJournal journal;
    std::string reason;
    if (!SaveJournal::parse(text, journal, reason))
    {
        if (reason.empty())
            std::abort();  // a refusal always says why
        return 0;
    }
    if (journal.files.empty() || journal.files.size() > SaveJournal::MAX_FILES)
        std::abort();
    for (const SaveJournal::File& f : journal.files)
        if (!SaveJournal::plainName(f.name) || f.size > SaveJournal::MAX_SIZE)
            std::abort();
    SaveJournal again;
    if (!SaveJournal::parse(journal.text(), again, reason) || !(again.files == journal.files))
        std::abort();
    return 0;
}
