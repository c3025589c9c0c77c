/*
 * Converts between a colour and the positions that show it: a point on the hue strip and a point
 * in the field of saturation and brightness. hueFromStrip and colourAtPoint go from positions to a
 * colour, and placeColour goes back, with both directions relying on the order of hueStops.
 * fillGradient draws the same formula that colourAtPoint evaluates, so a change to one must be
 * made in the other. The functions keep no state beyond the constant table of stops.
 */
#include "gui/ColourMath.h"


#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include "Kafle.h"

namespace kafle
{

namespace gui
{

const std::vector<MyGUI::Colour>& hueStops()
{
    static const std::vector<MyGUI::Colour> stops = {
        MyGUI::Colour(1, 0, 0, 1), MyGUI::Colour(1, 0, 1, 1), MyGUI::Colour(0, 0, 1, 1),
        MyGUI::Colour(0, 1, 1, 1), MyGUI::Colour(0, 1, 0, 1), MyGUI::Colour(1, 1, 0, 1),
        MyGUI::Colour(1, 0, 0, 1)};
    return stops;
}

float& byIndex(MyGUI::Colour& colour, size_t index)
{
    switch (index)
    {
    case 0: return colour.red;
    case 1: return colour.green;
    case 2: return colour.blue;
    default: return colour.alpha;
    }
}

float byIndex(const MyGUI::Colour& colour, size_t index)
{
    // The cast only reuses the switch above; the component is returned by value, so the const
    // colour is not written.
    return byIndex(const_cast<MyGUI::Colour&>(colour), index);
}

MyGUI::Colour saturateColour(const MyGUI::Colour& colour)
{
    MyGUI::Colour result = colour;
    for (size_t i = 0; i < 3; ++i)
    {
        float& c = byIndex(result, i);
        // written so that NaN also ends at 0
        c = c > 1.0f ? 1.0f : (c >= 0.0f ? c : 0.0f);
    }
    return result;
}

int componentToByte(float component)
{
    // The cast drops the fraction instead of rounding: 0.5 gives 127.5 and so 127, and only a full
    // 1.0 reaches 255.
    return static_cast<int>(255.0f * component);
}

// Reads the stop after the sector as well, so sector must be 0 to 5. Neighbouring stops differ in
// one component, so only that one moves with offset.
static MyGUI::Colour lerpStops(size_t sector, float offset)
{
    const MyGUI::Colour& from = hueStops()[sector];
    const MyGUI::Colour& to = hueStops()[sector + 1];
    return MyGUI::Colour(from.red + offset * (to.red - from.red),
                         from.green + offset * (to.green - from.green),
                         from.blue + offset * (to.blue - from.blue), 1.0f);
}

StripHue hueFromStrip(size_t range, size_t position)
{
    StripHue hue;
    if (range != 0)
    {
        // With a range of 600 a sector is 100 wide; position 150 gives 1.5, which is sector 1 at
        // offset 0.5, halfway from magenta to blue: (0.5, 0, 1). A range of 0 skips this and stays
        // at red.
        const float sectorSize = static_cast<float>(range) / 6.0f;
        const float value = static_cast<float>(position) / sectorSize;
        hue.sector = static_cast<int>(value);
        hue.offset = value - static_cast<float>(hue.sector);
    }
    // A position equal to the range already gives 6 and throws, so the last valid position is
    // range - 1.
    if (hue.sector >= 6)
        throw std::out_of_range("current < 6");
    hue.base = lerpStops(static_cast<size_t>(hue.sector), hue.offset);
    return hue;
}

static float clamp01(float v)
{
    return v > 1.0f ? 1.0f : (v >= 0.0f ? v : 0.0f);
}

MyGUI::Colour colourAtPoint(const MyGUI::Colour& base, float x, float y,
                            const MyGUI::Colour& keepAlpha)
{
    x = clamp01(x);
    y = clamp01(y);
    // Starting from keepAlpha carries its alpha over, since the loop replaces only red, green and
    // blue. For pure red at x = 0.5, y = 0.5 the result is 0.5 * (0.5 + 0.5) = 0.5 red and 0.5 *
    // 0.5 = 0.25 green and blue.
    MyGUI::Colour result = keepAlpha;
    for (size_t i = 0; i < 3; ++i)
        byIndex(result, i) = (1.0f - y) * (byIndex(base, i) * x + 1.0f * (1.0f - x));
    return result;
}

ColourPlacement placeColour(const MyGUI::Colour& colour, int width, int height,
                            size_t stripRange)
{
    ColourPlacement place;
    float v[3] = {colour.red, colour.green, colour.blue};
    std::sort(v, v + 3);

    // Inverts colourAtPoint: the largest component gives the brightness, and the ratio of smallest
    // to largest gives the whiteness. (0.5, 0.25, 0.25) lands at half the width and half the
    // height. The test also keeps black from dividing by zero.
    if (v[2] > 0.0f)
    {
        place.pickerX = static_cast<int>((1.0f - v[0] / v[2]) * static_cast<float>(width));
        place.pickerY = static_cast<int>((1.0f - v[2]) * static_cast<float>(height));
    }
    else
    {
        // black: every point of the bottom edge shows it; take the corner
        place.pickerX = 0;
        place.pickerY = height;
    }

    // Counting down lets the lowest index win a tie, so iMin and iMax coincide only when all three
    // components are equal.
    size_t iMax = 0, iMin = 0;
    for (size_t i = 3; i-- > 0;)
    {
        if (byIndex(colour, i) == v[2]) iMax = i;
        if (byIndex(colour, i) == v[0]) iMin = i;
    }
    // The indices 0, 1 and 2 add up to 3, so subtracting two of them leaves the third.
    size_t iAvg = 3 - iMax - iMin;

    MyGUI::Colour base(0, 0, 0, 1);
    if (iMin == iMax)
    {
        iMax = 0;
        iMin = 1;
        iAvg = 2;
        base = MyGUI::Colour(1, 0, 0, 1);
    }
    else
    {
        byIndex(base, iMin) = 0.0f;
        // Stretches the colour to a pure hue: (0.8, 0.2, 0.5) gives (0.5 - 0.2) / (0.8 - 0.2) =
        // 0.5 for blue, hence (1, 0, 0.5). The divisor is not zero because greys took the other
        // branch.
        byIndex(base, iAvg) = (v[1] - v[0]) / (v[2] - v[0]);
        byIndex(base, iMax) = 1.0f;
    }

    const std::vector<MyGUI::Colour>& stops = hueStops();
    size_t sector = 0;
    bool found = false;
    // Within a sector one component stays at 0 and another at 1. Each pairing of smallest and
    // largest component fits just one of the six sectors.
    for (size_t i = 0; i < 6 && !found; ++i)
    {
        const MyGUI::Colour& a = stops[i];
        const MyGUI::Colour& b = stops[i + 1];
        if (std::fabs(byIndex(a, iMin) - byIndex(base, iMin)) < 0.001f &&
            std::fabs(byIndex(b, iMin) - byIndex(base, iMin)) < 0.001f &&
            std::fabs(byIndex(a, iMax) - byIndex(base, iMax)) < 0.001f &&
            std::fabs(byIndex(b, iMax) - byIndex(base, iMax)) < 0.001f)
        {
            sector = i;
            found = true;
        }
    }

    float offset = found ? byIndex(base, iAvg) : 0.0f;
    // Where the middle component falls along the sector, the offset runs the other way. (0.8, 0.5,
    // 0.2) is in sector 5, yellow to red, where green falls.
    if (found && byIndex(stops[sector], iAvg) > byIndex(stops[sector + 1], iAvg))
        offset = 1.0f - offset;

    place.sector = static_cast<int>(sector);
    place.offset = offset;
    place.stripPosition = static_cast<size_t>((static_cast<float>(sector) + offset) *
                                              (static_cast<float>(stripRange) / 6.0f));
    // float rounding can land a hue just short of the end on the end itself
    if (stripRange > 0 && place.stripPosition >= stripRange)
        place.stripPosition = stripRange - 1;
    place.base = lerpStops(sector, offset);
    return place;
}

void fillGradient(uint8_t* texels, const MyGUI::Colour& base)
{
    for (int j = 0; j < GRADIENT_SIZE; ++j)
    {
        uint8_t* row = texels + j * GRADIENT_SIZE * 4;
        // Dividing by the size, not by the size less one, makes the last row and column 31/32, so
        // the bottom row is nearly but not fully black.
        const float y = static_cast<float>(j) / GRADIENT_SIZE;
        for (int i = 0; i < GRADIENT_SIZE; ++i)
        {
            const float x = static_cast<float>(i) / GRADIENT_SIZE;
            uint8_t* texel = row + i * 4;
            texel[0] = static_cast<uint8_t>(255.0f * (base.blue * x + (1.0f - x)) * (1.0f - y));
            texel[1] = static_cast<uint8_t>(255.0f * (base.green * x + (1.0f - x)) * (1.0f - y));
            texel[2] = static_cast<uint8_t>(255.0f * (base.red * x + (1.0f - x)) * (1.0f - y));
            texel[3] = 255;
        }
    }
}

NumberCheck checkComponent(const std::string& text)
{
    NumberCheck check = checkNumber(text, COMPONENT_RULE);
    // Only a number that already passed the rule is tested, so an earlier reason for refusal is
    // kept. 12.5 is refused here, 12.0 is not.
    if (check.ok && check.value != std::floor(check.value))
    {
        check.ok = false;
        check.reason = "must be a whole number";
    }
    return check;
}

} // namespace gui

} // namespace kafle
