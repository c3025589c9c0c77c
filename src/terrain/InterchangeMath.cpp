/*
 * Turns the levels of a heightmap file, 0 .. 65535 whatever its depth, into the signed 16-bit
 * heights the editor stores. levelSpan finds the extremes, planImport picks a height range from
 * them, and fitLevels resamples the levels and maps them onto that range. levelToHeight does the
 * mapping for both the plan and the import, so they round and saturate alike. The remaining
 * functions check file sizes and word the plan for the user.
 */
#include "terrain/InterchangeMath.h"

#include <algorithm>
#include <cmath>
#include "Kafle.h"

namespace kafle
{

namespace InterchangeMath
{
HeightRange defaultRange(int bitsPerValue)
{
    // One height per level: level 0 gives -32768, level 32768 gives 0.
    if (bitsPerValue > 8)
        return HeightRange{-32768.0, 32767.0};
    // A grey value g arrives as level 257 * g, and 2550 * 257 / 65535 is 10, so grey 100 becomes
    // height 1000.
    return HeightRange{0.0, 2550.0};
}

LevelSpan levelSpan(const std::vector<uint16_t>& levels)
{
    if (levels.empty())
        return LevelSpan{};
    const auto [lowest, highest] = std::minmax_element(levels.begin(), levels.end());
    return LevelSpan{*lowest, *highest};
}

namespace
{
int heightOf(double level, const HeightRange& range)
{
    // The stored sample is a bit pattern; the cast brings its sign back, so 65535 reads as -1.
    return int16_t(levelToHeight(level, range));
}
}

// A typed range wins over everything else. Next comes the depth, and the values themselves decide
// only for files of more than 8 bits.
ImportPlan planImport(int bitsPerValue, const LevelSpan& span, const std::optional<HeightRange>& typed)
{
    ImportPlan plan;
    if (typed)
    {
        plan.rule = HeightRule::Typed;
        plan.range = *typed;
    }
    else if (bitsPerValue <= 8)
    {
        plan.rule = HeightRule::GreySteps;
        plan.range = defaultRange(8);
    }
    else if (int(span.lowest) - 32768 >= -KEPT_LIMIT && int(span.highest) - 32768 < KEPT_LIMIT)
    {
        plan.rule = HeightRule::Kept;
        plan.range = defaultRange(16);
    }
    else
    {
        plan.rule = HeightRule::Stretched;
        // A flat file has no spread to divide by, so its range stays as ImportPlan sets it up.
        if (span.highest > span.lowest)
        {
            // the range over all 65536 levels that puts lowest at 0 and highest at the top
            const double perLevel = STRETCHED_HIGH / double(span.highest - span.lowest);
            // With levels 10000 .. 60000 and a top of 2550, perLevel is 0.051 and low is -510:
            // level 10000 gives 0 and level 60000 gives 3060 - 510 = 2550.
            plan.range.low = -double(span.lowest) * perLevel;
            plan.range.high = plan.range.low + 65535.0 * perLevel;
        }
    }
    plan.lowestHeight = heightOf(span.lowest, plan.range);
    plan.highestHeight = heightOf(span.highest, plan.range);
    return plan;
}

std::string planText(const ImportPlan& plan)
{
    const std::string heights =
        "heights " + std::to_string(plan.lowestHeight) + " .. " + std::to_string(plan.highestHeight);
    switch (plan.rule)
    {
    case HeightRule::GreySteps:
        return heights + ": ten per grey step";
    case HeightRule::Kept:
        return heights + ": its values as they are";
    case HeightRule::Stretched:
        return heights + ": its lowest .. highest stretched";
    case HeightRule::Typed:
    default:
        return heights + ", as typed";
    }
}

std::string ruleText()
{
    return "Empty height fields: 8-bit files give 0 .. 2550, ten per grey step; 16-bit files keep values within -" +
           std::to_string(KEPT_LIMIT) + " .. " + std::to_string(KEPT_LIMIT - 1) +
           ", else their lowest .. highest goes onto 0 .. 2550.";
}

std::string valuesText(int bitsPerValue, bool raw, const LevelSpan& span)
{
    if (raw)
        return "values " + std::to_string(int(span.lowest) - 32768) + " .. " + std::to_string(int(span.highest) - 32768);
    // Undoes the factor 257 with rounding to the nearest grey value: 25700 gives 100, 65535 gives
    // 255.
    if (bitsPerValue <= 8)
        return "values " + std::to_string((span.lowest + 128) / 257) + " .. " + std::to_string((span.highest + 128) / 257);
    return "values " + std::to_string(span.lowest) + " .. " + std::to_string(span.highest);
}

// The text starts with "is" so that it can follow a file's name; empty means the size is accepted.
// Both limits are themselves allowed.
std::string checkSize(uint64_t width, uint64_t height)
{
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width < MIN_SIDE || height < MIN_SIDE)
        return "is " + size + "; at least " + std::to_string(MIN_SIDE) + " x " + std::to_string(MIN_SIDE) +
               " is needed";
    if (width > MAX_SIDE || height > MAX_SIDE)
        return "is " + size + "; the largest accepted is " + std::to_string(MAX_SIDE) + " x " +
               std::to_string(MAX_SIDE);
    return std::string();
}

// Side of the square that a raw file's 16-bit samples fill, or 0 when they fill none. 526338 bytes
// are 263169 samples, so 513; two bytes more give 0.
uint64_t rawSide(uint64_t bytes)
{
    if (bytes % 2 != 0)
        return 0;
    const uint64_t samples = bytes / 2;
    uint64_t side = static_cast<uint64_t>(std::sqrt(static_cast<double>(samples)));
    // the square root of a large double may be one off either way
    while (side * side > samples)
        --side;
    while ((side + 1) * (side + 1) <= samples)
        ++side;
    return side * side == samples && side > 0 ? side : 0;
}

uint16_t levelToHeight(double level, const HeightRange& range)
{
    // Multiplied before dividing: with the default 16-bit range the product is
    // a whole number and the quotient exact, so levels come back unchanged.
    const double h = range.low + (range.high - range.low) * level / 65535.0;
    // Saturated before the cast, since converting a double outside the 16-bit range is undefined.
    // Halves round away from zero.
    const double saturated = std::clamp(std::round(h), -32768.0, 32767.0);
    return static_cast<uint16_t>(static_cast<int16_t>(saturated));
}

std::vector<uint16_t> fitLevels(const std::vector<uint16_t>& levels, uint64_t sourceWidth, uint64_t sourceHeight,
                                uint64_t targetWidth, uint64_t targetHeight, const HeightRange& range)
{
    // An empty result means the levels do not cover the stated source size.
    if (levels.size() < sourceWidth * sourceHeight || sourceWidth == 0 || sourceHeight == 0)
        return std::vector<uint16_t>();
    std::vector<uint16_t> out(targetWidth * targetHeight);

    // Source position of each target column: the integer part and the weight
    // of the next column, computed once per column.
    auto positions = [](uint64_t source, uint64_t target) {
        std::vector<std::pair<uint64_t, double>> at(target);
        for (uint64_t t = 0; t < target; ++t)
        {
            // First and last samples of source and target coincide. From 5 samples to 9, target 3
            // lies at 3 * 4 / 8 = 1.5: index 1, weight 0.5. At equal sizes each position is whole
            // and the levels pass through unblended.
            const double s = target > 1 ? double(t) * double(source - 1) / double(target - 1) : 0.0;
            uint64_t i = static_cast<uint64_t>(s);
            // The last position becomes the second-last index with weight 1, so the next index
            // still exists: 4.0 of 5 samples is index 3. A single sample takes index 0 with weight
            // 0.
            if (i >= source - 1)
                i = source > 1 ? source - 2 : 0;
            at[t] = {i, source > 1 ? s - double(i) : 0.0};
        }
        return at;
    };
    const auto columns = positions(sourceWidth, targetWidth);
    const auto rows = positions(sourceHeight, targetHeight);

    for (uint64_t y = 0; y < targetHeight; ++y)
    {
        const uint64_t r0 = rows[y].first;
        // The limit matters only for a source one row high, where both rows are the same.
        const uint64_t r1 = std::min(r0 + 1, sourceHeight - 1);
        const double fy = rows[y].second;
        const uint16_t* top = levels.data() + r0 * sourceWidth;
        const uint16_t* bottom = levels.data() + r1 * sourceWidth;
        for (uint64_t x = 0; x < targetWidth; ++x)
        {
            const uint64_t c0 = columns[x].first;
            const uint64_t c1 = std::min(c0 + 1, sourceWidth - 1);
            const double fx = columns[x].second;
            const double upper = top[c0] + fx * (double(top[c1]) - top[c0]);
            const double lower = bottom[c0] + fx * (double(bottom[c1]) - bottom[c0]);
            // Blended as levels and mapped afterwards, so rounding happens once per sample.
            out[y * targetWidth + x] = levelToHeight(upper + fy * (lower - upper), range);
        }
    }
    return out;
}
}

} // namespace kafle
