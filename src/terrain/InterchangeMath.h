#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "Kafle.h"

namespace kafle
{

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

// The lowest and highest level of a file.
struct LevelSpan
{
    uint16_t lowest = 0;
    uint16_t highest = 0;
    bool operator==(const LevelSpan& o) const { return lowest == o.lowest && highest == o.highest; }
};
// Of a non-empty list of levels ({0, 0} for none).
LevelSpan levelSpan(const std::vector<uint16_t>& levels);

// Heights of the shipped world's scale: the automatic rule stretches a file
// onto 0..STRETCHED_HIGH, as 8-bit files map onto it.
constexpr double STRETCHED_HIGH = 2550.0;
// A 16-bit file whose values, read as the editor's signed samples, all lie
// within -KEPT_LIMIT..KEPT_LIMIT - 1 keeps them.
constexpr int KEPT_LIMIT = 8192;

// Which rule gave an import's heights.
enum class HeightRule
{
    Typed,      // the dialog's fields
    GreySteps,  // 8-bit, fields empty: ten per grey step, 0..2550
    Kept,       // 16-bit within the kept limit, fields empty: the values as samples
    Stretched   // 16-bit beyond it, fields empty: lowest..highest onto 0..2550
};

// What an import will make of a file: the mapping of its levels, the rule,
// and the heights its lowest and highest level become (the lowest and
// highest of the import, up to resampling, which never goes beyond them).
struct ImportPlan
{
    HeightRange range;
    HeightRule rule = HeightRule::Typed;
    int lowestHeight = 0;
    int highestHeight = 0;
};

// The automatic rule, for empty height fields. 8-bit files: 0..2550, ten
// per grey step. 16-bit files whose values read as the editor's samples lie
// within +-KEPT_LIMIT (every world the editor makes: the editor's own
// exports and raw files come back unchanged): kept. Any other 16-bit file
// (most tools spread a terrain over 0..65535, which as samples would make
// cliffs hundreds of metres high): its lowest value onto 0 and its highest
// onto 2550, the scale of the shipped world; a flat file onto 0.
ImportPlan planImport(int bitsPerValue, const LevelSpan& span, const std::optional<HeightRange>& typed);

// "heights 0 .. 2550: its lowest .. highest stretched" and the like, for
// the import dialog.
std::string planText(const ImportPlan& plan);

// The automatic rule in a sentence, for the import dialog before a file is
// chosen.
std::string ruleText();

// The file's values as a user reads them, for the import dialog: 8-bit grey
// steps 0..255, 16-bit levels 0..65535, or for raw files the signed samples
// they hold ("values 0 .. 65535").
std::string valuesText(int bitsPerValue, bool raw, const LevelSpan& span);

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

} // namespace kafle
