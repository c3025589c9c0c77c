#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include "Kafle.h"

namespace kafle
{

// What an image file's header claims, read by FreeImage without decoding
// any pixel: a file that claims a huge picture can then be refused before
// memory for its pixels is taken, whichever decoder was to read it. Only the
// format the caller will decode is read: FreeImage's readers of the formats
// nobody asked for (icons, say) are not safe with hostile bytes. No engine
// types.
class ImageProbe
{
public:
    enum class Result
    {
        Sized,       // header read: width, height, format and type hold it
        NotAnImage,  // no format FreeImage reads
        OtherFormat, // an image, but not of the expected format: not read
        SizeUnknown, // a format whose header FreeImage cannot read alone
        Damaged,     // the header cannot be read
    };

    struct Header
    {
        uint64_t width = 0;
        uint64_t height = 0;
        int format = -1;  // FREE_IMAGE_FORMAT
        int type = 0;     // FREE_IMAGE_TYPE
    };

    // The bytes of a whole file (FreeImage seeks in it); at most 4 GiB. The
    // format expected is the one the extension of `expectedName` gives
    // ("terrain.png", or just "png").
    static Result probe(const void* bytes, size_t size, const std::string& expectedName, Header& header);
};

} // namespace kafle
