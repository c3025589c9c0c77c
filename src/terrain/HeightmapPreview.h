#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include "terrain/HeightmapInterchange.h"
#include "Kafle.h"

namespace kafle
{

// What a heightmap file holds, for the import dialog to show before OK and
// for the import itself: the header at once, the values (their lowest and
// highest) read on a worker, since an 8193 x 8193 PNG takes seconds to
// decode. Each file is read once and kept until another is chosen or
// forget() is called; the import takes the kept values instead of reading
// the file again. One file is read at a time: a file chosen while another is
// being read is read after it, so quick clicks through a folder of big files
// hold at most two in memory.
class HeightmapPreview
{
public:
    HeightmapPreview() = default;
    // Waits for a read under way.
    ~HeightmapPreview();

    HeightmapPreview(const HeightmapPreview&) = delete;
    HeightmapPreview& operator=(const HeightmapPreview&) = delete;

    enum class State
    {
        None,     // no file chosen, or the name is no file
        Reading,  // the header is known, the values are being read
        Ready,    // header and values known
        Failed    // the file cannot be imported: error() says why
    };

    // The file the dialog names now ("" for none). A file that was
    // rewritten since it was read is read again.
    void choose(const std::string& path);
    // Takes a finished read (call it often, e.g. every frame); true when the
    // chosen file's state changed.
    bool poll();

    State state() const { return current; }
    const std::string& path() const { return chosen.path; }
    // Known once the state is Reading or Ready.
    const HeightmapInterchange::HeightmapHeader& header() const { return head; }
    // Why the file cannot be imported (state Failed).
    const std::string& error() const { return problem; }
    // The chosen file's values, read (or waited for) now if need be; null
    // when it cannot be read (error() then says why).
    std::shared_ptr<const HeightmapInterchange::HeightmapFile> values();

    // Lets the kept values go (the dialog closed).
    void forget();

private:
    // A file as the file system describes it: a rewrite changes it.
    struct Key
    {
        std::string path;
        int64_t size = -1;
        int64_t modified = 0;
        bool operator==(const Key& o) const { return path == o.path && size == o.size && modified == o.modified; }
        bool empty() const { return path.empty(); }
    };
    struct Read
    {
        Key key;
        std::shared_ptr<const HeightmapInterchange::HeightmapFile> file;
        std::string error;
    };

    static Key keyOf(const std::string& path);
    static Read readValues(const Key& key);
    void start(const Key& key);
    // Takes the finished read into `kept`.
    void finish();
    void settle();

    Key chosen;
    HeightmapInterchange::HeightmapHeader head;
    State current = State::None;
    std::string problem;
    Read kept;                     // the last file read
    std::future<Read> running;     // the read under way, of `runningKey`
    Key runningKey;
};

} // namespace kafle
