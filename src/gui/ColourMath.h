#pragma once

#include <MyGUI_Colour.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/EditorMath.h"
#include "Kafle.h"

namespace kafle
{

// Colour arithmetic of the colour picker, free of widgets so that it can be
// checked on its own. The hue strip runs over six sectors between seven stops:
// red, magenta, blue, cyan, green, yellow, red.
namespace gui
{

// Edge of the square gradient texture in texels.
constexpr int GRADIENT_SIZE = 32;

// The seven hue stops, alpha 1; the last repeats the first.
const std::vector<MyGUI::Colour>& hueStops();

// Component 0 red, 1 green, 2 blue, anything else alpha.
float& byIndex(MyGUI::Colour& colour, size_t index);
float byIndex(const MyGUI::Colour& colour, size_t index);

// Red, green and blue clamped to 0..1; alpha unchanged.
MyGUI::Colour saturateColour(const MyGUI::Colour& colour);

// Integer part of 255 * component, as shown in the edit boxes.
int componentToByte(float component);

// Where a position of the hue strip falls.
struct StripHue
{
    int sector = 0;
    float offset = 0.0f;
    MyGUI::Colour base;
};

// Sector, offset within it and the pure hue for a strip position. Positions
// past the end of the strip are a caller error: std::out_of_range.
StripHue hueFromStrip(size_t range, size_t position);

// Colour at a point of the saturation / brightness field: x from white (0) to
// the hue (1), y from full brightness (0) to black (1); both clamped to 0..1.
// Alpha is taken from keepAlpha.
MyGUI::Colour colourAtPoint(const MyGUI::Colour& base, float x, float y,
                            const MyGUI::Colour& keepAlpha);

// How a colour is shown by the picker's controls.
struct ColourPlacement
{
    MyGUI::Colour base;  // the pure hue
    int sector = 0;
    float offset = 0.0f;
    size_t stripPosition = 0;
    int pickerX = 0;  // picker centre relative to the field's parent
    int pickerY = 0;
};

// Hue, strip position and picker centre for a colour on a field of
// width x height pixels and a strip of the given range. Greys (black
// included) take the red hue; black sits at the bottom-left corner.
ColourPlacement placeColour(const MyGUI::Colour& colour, int width, int height,
                            size_t stripRange);

// Fills a 32 x 32 texture (rows of 128 bytes, bytes B, G, R, A) with the
// field for a hue: white at the top-left, the hue towards the top-right,
// black towards the bottom.
void fillGradient(uint8_t* texels, const MyGUI::Colour& base);

// What a component field accepts: a whole number from 0 to 255 (spaces
// around it and a decimal comma as in every number field). Anything else is
// refused with the reason, as the other number fields refuse.
constexpr NumberRule COMPONENT_RULE{0.0, false, 255.0};
NumberCheck checkComponent(const std::string& text);

} // namespace gui

} // namespace kafle
