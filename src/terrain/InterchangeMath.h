#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Arithmetic of heightmap import and export, without files or images: size
// limits, raw file sides, the mapping of file values onto heights and the
// bilinear fit to the world's size.
//
// File values are handled as 16-bit "levels" 0..65535 whatever the file held:
// 8-bit values are scaled by 257 (255 -> 65535), raw signed samples are
// offset by 32768. A level maps linearly onto a height range, so the lowest
// level gives range.low and the highest range.high.
namespace InterchangeMath
{
// Sides accepted on import: 2 (a 1 x 1 image has no slope to resample) up to
// 8193, the largest common heightmap side (8192 + 1). Larger files are refused
// before their pixels are decoded.
constexpr uint64_t MIN_SIDE = 2;
constexpr uint64_t MAX_SIDE = 8193;

// The heights the lowest and the highest level become.
struct HeightRange
{
    double low = 0.0;
    double high = 0.0;
    bool operator==(const HeightRange& o) const { return low == o.low && high == o.high; }
};

// 16-bit files: every level to its own signed sample (level - 32768), so a
// file of the world's size gives back the samples it was exported from.
// 8-bit files: 0..2550, ten height units per grey step.
HeightRange defaultRange(int bitsPerValue);

// Why a width x height file cannot be imported ("is 1 x 1; at least 2 x 2
// is needed"), or empty.
std::string checkSize(uint64_t width, uint64_t height);

// Side of a square raw heightmap of that many bytes (2 per sample), or 0 when
// the length is not 2 x a square.
uint64_t rawSide(uint64_t bytes);

// Level of a stored sample and back: the signed height offset by 32768. This
// is what a 16-bit PNG export holds.
inline uint16_t sampleToLevel(uint16_t sample)
{
    return static_cast<uint16_t>(sample ^ 0x8000u);
}
inline uint16_t levelToSample(uint16_t level)
{
    return static_cast<uint16_t>(level ^ 0x8000u);
}

// 8-bit value to level: 0 -> 0, 255 -> 65535.
inline uint16_t byteToLevel(double value)
{
    return static_cast<uint16_t>(value * 257.0 + 0.5);
}

// Height of a (possibly fractional, resampled) level in the range, rounded to
// the nearest and saturated to -32768..32767, as a stored sample.
uint16_t levelToHeight(double level, const HeightRange& range);

// Fits a sourceWidth x sourceHeight grid of levels to targetWidth x
// targetHeight samples: bilinear, with the corners of both grids on each
// other (target sample x reads source x * (sw - 1) / (tw - 1)), so corner
// heights survive and equal sizes copy exactly. Then levelToHeight.
std::vector<uint16_t> fitLevels(const std::vector<uint16_t>& levels, uint64_t sourceWidth, uint64_t sourceHeight,
                                uint64_t targetWidth, uint64_t targetHeight, const HeightRange& range);

// Luminance of a colour (Rec. 709 weights), in the channels' own scale.
inline double luminance(double red, double green, double blue)
{
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue;
}
}
