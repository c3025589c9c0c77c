#pragma once

#include "terrain/InterchangeMath.h"

#include <OgreImage.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// Heightmaps and layer images to and from the files other tools use.
//
// Heightmaps: 8- and 16-bit greyscale PNG, colour PNG (its luminance), and
// raw 16-bit little-endian files (".r16", ".raw": square, the side follows
// from the length, the samples as the editor stores them: signed). Other
// images FreeImage reads with 8 or 16 bits per channel are taken too. Export
// writes a 16-bit greyscale PNG (each signed sample + 32768) or a raw file,
// chosen by the name's extension; importing either back at the same size
// gives the same samples.
//
// Layer images: PNG in, resampled to the world's size and converted to the
// editor's pixel format; PNG out.
//
// Nothing here touches the world: imports return samples or an image for the
// caller to apply as one step; every failure returns a message naming the
// file, with nothing else produced. Exports write through replaceFileContents,
// so a failed export leaves no partial file and an existing file as it was.
namespace HeightmapInterchange
{
// Extensions offered by the file dialog, lower case, without the dot.
const std::vector<std::string>& heightmapExtensions();   // png, r16, raw
const std::vector<std::string>& layerImageExtensions();  // png

// What a heightmap file's header (or a raw file's length) tells: its size,
// bits per value (8 or 16), whether it is raw, and its kind in words
// ("16-bit grey PNG", "raw 16-bit").
struct HeightmapHeader
{
    uint64_t width = 0;
    uint64_t height = 0;
    int bits = 16;
    bool raw = false;
    std::string kind;
};

// Reads only as much of the file as its header takes: at once even for the
// largest file. Empty on success, else why the file cannot be imported, as
// readHeightmap would say.
std::string probeHeightmap(const std::string& path, HeightmapHeader& out);

// A heightmap file as read: its values as 16-bit levels (InterchangeMath),
// row 0 first, how many bits per value the file had (8 or 16), whether it
// was raw, and its lowest and highest level.
struct HeightmapFile
{
    uint64_t width = 0;
    uint64_t height = 0;
    int bits = 16;
    bool raw = false;
    InterchangeMath::LevelSpan span;
    std::vector<uint16_t> levels;
};

// Reads a heightmap file (raw by a ".r16" / ".raw" extension, else an image
// by its content). Empty on success, else why not ("'<path>' is not an
// image").
std::string readHeightmap(const std::string& path, HeightmapFile& out);

struct Heights
{
    std::vector<uint16_t> samples;  // width x height stored samples, row-major
    std::string error;              // empty when samples hold the import
    bool ok() const { return error.empty(); }
};

// Fits a file as read to a width x height world (bilinear), its values
// mapped onto the range, or when none is given by the automatic rule
// (InterchangeMath::planImport).
Heights fitHeightmap(const HeightmapFile& file, long width, long height,
                     const std::optional<InterchangeMath::HeightRange>& range = std::nullopt);

// Reads the file and fits it to a width x height world: readHeightmap, then
// fitHeightmap.
Heights importHeightmap(const std::string& path, long width, long height,
                        const std::optional<InterchangeMath::HeightRange>& range = std::nullopt);

// What an import of the file will give, for the import dialog: its size and
// kind and the world size it is fitted to; with its values known (values
// not null) their range and the heights they become, with the typed range
// or the automatic rule. rangeOk false: the typed range is refused.
std::string previewText(const HeightmapHeader& header, const HeightmapFile* values,
                        const std::optional<InterchangeMath::HeightRange>& typed, bool rangeOk, long worldWidth,
                        long worldHeight);

// Writes the samples as a 16-bit PNG (".png") or raw file (".r16", ".raw").
// Empty on success, else why not ("cannot write '<path>': Permission denied").
std::string exportHeightmap(const std::string& path, const uint16_t* samples, long width, long height);

struct ImportedLayers
{
    Ogre::Image image;  // width x height in the requested format
    std::string error;
    bool ok() const { return error.empty(); }
};

// Reads an image and fits it to width x height (bilinear) in the pixel
// format of the editor's layer image.
ImportedLayers importLayerImage(const std::string& path, long width, long height, Ogre::PixelFormat format);

// Writes the image as PNG (the name must end in ".png").
std::string exportLayerImage(const std::string& path, const Ogre::Image& image);

// Lower-case extension of a path's file name without the dot, or empty.
std::string extensionOf(const std::string& path);
}

} // namespace kafle
