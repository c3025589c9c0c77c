/*
 * Builds a texture atlas for a MyGUI skin together with the XML that refers to it. The constructor
 * records frame styles, pointer names and their rectangles, then the skins, which name frames by
 * string. paint() draws the recorded frames and pointers, while skinXml() and pointerXml() write
 * coordinates from the same rectangle table, so picture and XML fit each other when made from the
 * same definitions. Frame names in skins are resolved when the XML is written, so a misspelt one
 * shows up there as an exception.
 */
#include "SkinAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace
{
// Dark slate theme. Buttons keep a strong green channel: the editor marks
// the active mode button by tinting it green, which keeps only that channel.
const Rgba kText = hexColour(0xe3e8ee);
const Rgba kTextBright = hexColour(0xffffff);
const Rgba kTextDim = hexColour(0x6f7985);
const Rgba kTextCaption = hexColour(0xf2f5f8);
const Rgba kAccent = hexColour(0x3c9fe0);
const Rgba kAccentLight = hexColour(0x62b3f0);
// Alpha 0 makes paintFrame() skip the part that has this colour; it is used to switch off a border
// and for the empty frame "clear".
const Rgba kClear = hexColour(0x000000, 0.0f);

// The order matters: statesOf() pairs frame names with these states by position, and
// skinResource() writes text colours in this order.
const std::vector<std::string> kButtonStates = {
    "normal", "highlighted", "pushed", "disabled",
    "normal_checked", "highlighted_checked", "pushed_checked", "disabled_checked"};

using Style = SkinAtlas::FrameStyle;

// hexColour() defaults to alpha 1, so a box gets an opaque fill and a border. A style that wants
// no border has to set it to kClear afterwards, as the caption and the menu bar do.
Style box(uint32_t top, uint32_t bottom, uint32_t border, float radius = 3)
{
    Style s;
    s.top = hexColour(top);
    s.bottom = hexColour(bottom);
    s.border = hexColour(border);
    s.radiusTop = s.radiusBottom = radius;
    return s;
}

// One colour for top and bottom makes the gradient constant. The alpha of fill is kept, which lets
// the list rows be translucent.
Style flat(const Rgba& fill, float radius = 3)
{
    Style s;
    s.top = s.bottom = fill;
    s.radiusTop = s.radiusBottom = radius;
    return s;
}

// Sets just the symbol and its colour. Such frames are meant to be laid over a separate background
// by a skin's glyphStates.
Style glyph(SkinAtlas::Glyph g, const Rgba& colour)
{
    Style s;
    s.glyph = g;
    s.glyphColour = colour;
    return s;
}

// Alpha is dropped, as the text colours are written with three components. kText, 0xe3e8ee,
// becomes "0.890 0.910 0.933".
std::string colourText(const Rgba& c)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f %.3f %.3f", c.r, c.g, c.b);
    return buf;
}

// The order is position, then size, not two corners; callers must subtract before they pass the
// last two values.
std::string rectText(int x, int y, int w, int h)
{
    return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h);
}

// Text colours of the button family.
std::map<std::string, Rgba> buttonTextColours()
{
    // The map covers the eight button states. Skins that need fewer, such as WindowCaption,
    // replace the whole map instead of removing entries.
    return {{"normal", kText}, {"highlighted", kTextBright}, {"pushed", kTextBright},
            {"disabled", kTextDim}, {"normal_checked", kTextBright},
            {"highlighted_checked", kTextBright}, {"pushed_checked", kTextBright},
            {"disabled_checked", hexColour(0x9aa4b0)}};
}

// Pairs by position and stops at the shorter list. An empty frame name yields the bare prefix:
// "menuitem." with {"", "highlighted"} gives normal -> "menuitem." and highlighted ->
// "menuitem.highlighted". No frame has a bare prefix as its name, so callers must replace such
// entries with "clear".
std::vector<std::pair<std::string, std::string>> statesOf(const std::string& prefix,
                                                          const std::vector<std::string>& frames)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t i = 0; i < kButtonStates.size() && i < frames.size(); ++i)
        out.emplace_back(kButtonStates[i], prefix + frames[i]);
    return out;
}

// The four numbers are margins from the skin's edges, not a rectangle; skinResource() turns them
// into position and size. Colours start as those of the button family, and callers override them
// where needed.
SkinAtlas::TextDef text(int left, int top, int right, int bottom, const std::string& align,
                        const std::string& font = "Default")
{
    SkinAtlas::TextDef t;
    t.present = true;
    t.left = left;
    t.top = top;
    t.right = right;
    t.bottom = bottom;
    t.align = align;
    t.font = font;
    t.colours = buttonTextColours();
    return t;
}
} // namespace

SkinAtlas::SkinAtlas()
{
    // defineSkins() stores frame names without looking them up, so a name missing from
    // defineFrames() is not noticed during construction.
    defineFrames();
    defineSkins();
}

// Cells are filled row by row in the order of the calls, with the frame two texels in from its
// cell's corner. Adding a frame in the middle moves the later ones, so the texture and the XML
// have to be written again together.
void SkinAtlas::addFrame(const std::string& name, const FrameStyle& style)
{
    const int index = int(mFrames.size());
    const int perRow = kSize / kCell;
    const Rect rect{(index % perRow) * kCell + 2, (index / perRow) * kCell + 2, kFrame, kFrame};
    // The bottom strip of the atlas belongs to the pointers. The test comes before anything is
    // stored, and the exception leaves through the constructor.
    if (rect.y + kCell > kSize - kPointer - 8)
        throw std::logic_error("SkinAtlas::addFrame(): no room left for frame " + name);
    // A name may be used once. A second frame of the same name would take over the rectangle, and
    // paint() would draw both styles into it.
    mFrames.emplace_back(name, style);
    mRects[name] = rect;
}

// Pointers lie in one row along the bottom edge, four texels apart, in the order they are added.
// They share the rectangle table with the frames, so a pointer must not take the name of a frame.
void SkinAtlas::addPointer(const std::string& name)
{
    const int index = int(mPointers.size());
    mPointers.push_back(name);
    mRects[name] = Rect{2 + index * (kPointer + 4), kSize - kPointer - 2, kPointer, kPointer};
}

void SkinAtlas::defineFrames()
{
    // Panels and windows.
    addFrame("panel", box(0x2c333d, 0x242a32, 0x48525f, 4));
    addFrame("window", box(0x29303a, 0x1f242b, 0x5a6574, 5));
    {
        // Square bottom corners and no border let the caption end in a straight edge, on which the
        // accent draws a line one pixel high.
        Style caption = box(0x3d4959, 0x313b48, 0x3d4959, 4);
        caption.radiusBottom = 0;
        caption.border = kClear;
        caption.accentBottom = kAccent;
        addFrame("caption", caption);
    }

    // Buttons, eight states.
    addFrame("button.normal", box(0x4b5768, 0x3c4654, 0x606d7e));
    // Highlighted and pushed share the accent border. Pushed also turns the gradient round, darker
    // at the top than at the bottom, which makes the button look sunken.
    addFrame("button.highlighted", box(0x56657a, 0x465366, 0x3c9fe0));
    addFrame("button.pushed", box(0x2e3642, 0x37414e, 0x3c9fe0));
    addFrame("button.disabled", box(0x353b44, 0x31363e, 0x434a54));
    addFrame("button.normal_checked", box(0x3a8fd6, 0x2d74b3, 0x62b3f0));
    addFrame("button.highlighted_checked", box(0x4aa0e6, 0x3783c4, 0x8cc9f5));
    addFrame("button.pushed_checked", box(0x2a6aa3, 0x2f77b6, 0x62b3f0));
    addFrame("button.disabled_checked", box(0x3b5268, 0x34495c, 0x4a6075));

    // Check boxes: a 14 px box inside the frame, ticked when checked.
    auto checkBox = [this](const std::string& state, uint32_t top, uint32_t bottom, uint32_t border,
                           bool ticked, const Rgba& tick) {
        Style s = box(top, bottom, border, 3);
        // The inset moves the box in by one pixel on each side; the tick is placed from the centre
        // of the full frame and is not affected.
        s.inset = 1;
        // For an unticked state the tick colour passed in is ignored.
        if (ticked)
        {
            s.glyph = Glyph::Check;
            s.glyphColour = tick;
        }
        addFrame("check." + state, s);
    };
    checkBox("normal", 0x1a1e24, 0x20252c, 0x6a7889, false, kText);
    checkBox("highlighted", 0x1e232a, 0x242a32, 0x3c9fe0, false, kText);
    checkBox("pushed", 0x2a3340, 0x2a3340, 0x3c9fe0, false, kText);
    checkBox("disabled", 0x22262b, 0x22262b, 0x3e454e, false, kText);
    checkBox("normal_checked", 0x3c9fe0, 0x2f86c9, 0x62b3f0, true, kTextBright);
    checkBox("highlighted_checked", 0x4aa7e8, 0x3a93d6, 0x8cc9f5, true, kTextBright);
    checkBox("pushed_checked", 0x2f86c9, 0x2a78b5, 0x62b3f0, true, kTextBright);
    checkBox("disabled_checked", 0x3b5268, 0x34495c, 0x4a6075, true, hexColour(0x9aa4b0));

    // Sunken fields: edit boxes, list and combo bodies.
    addFrame("field.normal", box(0x171b20, 0x1d2229, 0x46505d));
    // Highlighted and focused have the same fill and differ in the border alone, so the accent
    // colour is what marks a focused field.
    addFrame("field.highlighted", box(0x191d23, 0x1f242b, 0x5d6a7b));
    addFrame("field.focused", box(0x191d23, 0x1f242b, 0x3c9fe0));
    addFrame("field.disabled", box(0x22262b, 0x22262b, 0x363c44));

    // Scroll bars.
    addFrame("track", box(0x1c2026, 0x1f242a, 0x2c333c));
    addFrame("thumb.normal", box(0x5a6a7f, 0x4d5b6d, 0x66768b));
    addFrame("thumb.highlighted", box(0x6a7c94, 0x5b6c82, 0x7d90a8));
    addFrame("thumb.pushed", box(0x3c9fe0, 0x2f86c9, 0x62b3f0));
    addFrame("thumb.disabled", box(0x3a424c, 0x353c45, 0x3f4751));
    addFrame("arrowbg.normal", box(0x2b323b, 0x262c34, 0x363e48));
    addFrame("arrowbg.highlighted", box(0x3b4552, 0x333c48, 0x4c5867));
    addFrame("arrowbg.pushed", box(0x3c9fe0, 0x2f86c9, 0x62b3f0));
    addFrame("arrowbg.disabled", box(0x24282e, 0x22262b, 0x2e343b));
    const std::pair<const char*, Glyph> arrows[] = {
        {"up", Glyph::ArrowUp}, {"down", Glyph::ArrowDown}, {"left", Glyph::ArrowLeft}, {"right", Glyph::ArrowRight}};
    // Each direction gets three frames, twelve in all. There is no pushed arrow; the skins show
    // the highlighted one over the pushed background.
    for (const auto& [name, g] : arrows)
    {
        addFrame(std::string("arrow.") + name + ".normal", glyph(g, hexColour(0xa3afbd)));
        addFrame(std::string("arrow.") + name + ".highlighted", glyph(g, kTextBright));
        addFrame(std::string("arrow.") + name + ".disabled", glyph(g, hexColour(0x4b535d)));
    }
    addFrame("cross.normal", glyph(Glyph::Cross, hexColour(0xaeb8c4)));
    addFrame("cross.highlighted", glyph(Glyph::Cross, kTextBright));
    addFrame("closebg.highlighted", flat(hexColour(0xd9534f)));
    addFrame("closebg.pushed", flat(hexColour(0xb0403c)));
    // A state that should show nothing still needs a rectangle in the XML. Skins point it at this
    // transparent frame.
    addFrame("clear", flat(kClear));

    // Rows of lists and popup menus.
    addFrame("row.highlighted", flat(hexColour(0xffffff, 0.08f), 2));
    // The row colours are translucent, so the list or popup background shows through: 0.45 for
    // pushed and 0.80 for selected.
    addFrame("row.pushed", flat(hexColour(0x3c9fe0, 0.45f), 2));
    addFrame("row.selected", flat(hexColour(0x3c9fe0, 0.80f), 2));
    addFrame("row.selected_highlighted", flat(hexColour(0x4aa7e8, 0.92f), 2));
    addFrame("row.disabled_selected", flat(hexColour(0x5a6470, 0.5f), 2));

    // Menu bar and popup menus.
    {
        Style bar = box(0x363f4c, 0x2b323c, 0x2b323c, 0);
        bar.border = kClear;
        // With the border cleared, this dark accent is the one line that sets the bar off from
        // what lies below.
        bar.accentBottom = hexColour(0x1a1e24);
        addFrame("menubar", bar);
    }
    addFrame("menuitem.highlighted", flat(hexColour(0xffffff, 0.10f)));
    addFrame("menuitem.open", flat(hexColour(0x3c9fe0, 0.85f)));
    addFrame("popup", box(0x2a313b, 0x242a33, 0x4d5866, 4));
    {
        // paintFrame() draws this glyph across the full width of the frame, so the line has no
        // gaps at its ends when it is stretched.
        Style line = glyph(Glyph::Line, hexColour(0x48525f));
        addFrame("separator", line);
    }

    // Tabs: rounded on top; the selected one is open at the bottom so that it
    // joins the sheet below it.
    {
        Style normal = box(0x303843, 0x2a313b, 0x3f4854, 4);
        normal.radiusBottom = 0;
        addFrame("tab.normal", normal);
        Style hover = box(0x3b4451, 0x333b47, 0x4d5866, 4);
        hover.radiusBottom = 0;
        addFrame("tab.highlighted", hover);
        // The fill ends in 0x2c333d, the colour in which the "panel" gradient of TabBody begins,
        // and the border matches that of the panel. Changing one without the other would show a
        // seam between tab and sheet.
        Style selected = box(0x36404d, 0x2c333d, 0x48525f, 4);
        selected.radiusBottom = 0;
        // Moves the lower edge of the shape out of the frame, so its bottom border is clipped
        // away.
        selected.openBottom = true;
        selected.accentTop = kAccent;
        addFrame("tab.selected", selected);
    }

    // Slider parts.
    {
        Style track = box(0x1c2026, 0x1f242a, 0x39424d, 2);
        addFrame("slidertrack", track);
    }
    // A radius of 5 needs a slice of at least 5 in the skin that uses it; SliderKnob takes 6.
    addFrame("knob.normal", box(0xdfe6ee, 0xb8c3cf, 0x8391a1, 5));
    addFrame("knob.highlighted", box(0xffffff, 0xd0dae5, 0x3c9fe0, 5));
    addFrame("knob.pushed", box(0x62b3f0, 0x3c9fe0, 0x2f86c9, 5));
    addFrame("knob.disabled", box(0x4d5560, 0x454c56, 0x3f4751, 5));

    // Plain white, tinted by widgets that show a colour.
    addFrame("white", flat(hexColour(0xffffff), 0));

    // A new pointer also needs a shape in paintPointer(), where an unknown name is drawn as the
    // text beam, and a hot spot in pointerXml(), where a missing one throws.
    addPointer("arrow");
    addPointer("hand");
    addPointer("beam");
}

// Skins are written to the XML in the order in which they are added here. A skin may have a sliced
// background (states), an unsliced symbol (glyphStates), text, or a mix of them.
void SkinAtlas::defineSkins()
{
    auto nine = [](const std::string& name, int w, int h, int slice,
                   std::vector<std::pair<std::string, std::string>> states) {
        SkinDef s;
        s.name = name;
        s.width = w;
        s.height = h;
        // The slice must be at least the corner radius of the frame. The corner slices then hold
        // the whole rounding and keep their size, while the rest stretches: "panel" has radius 4
        // and slice 5, the buttons radius 3 and slice 4. A slice of 0 leaves a single piece that
        // stretches as a whole.
        s.sliceLeft = s.sliceTop = s.sliceRight = s.sliceBottom = slice;
        s.states = std::move(states);
        return s;
    };
    // For prefixes whose frames exist in all eight states, "button." and "check.".
    auto buttonStates = [](const std::string& prefix) {
        return statesOf(prefix, {"normal", "highlighted", "pushed", "disabled", "normal_checked",
                                 "highlighted_checked", "pushed_checked", "disabled_checked"});
    };

    // Containers.
    mSkins.push_back(nine("PanelSkin", 64, 64, 5, {{"normal", "panel"}}));
    // The same picture is offered under three names, so a change to the "panel" frame shows in
    // each of them.
    mSkins.push_back(nine("Panel", 64, 64, 5, {{"normal", "panel"}}));
    mSkins.push_back(nine("TabBody", 64, 64, 5, {{"normal", "panel"}}));
    mSkins.push_back(nine("WindowFrame", 128, 96, 6, {{"normal", "window"}}));
    {
        SkinDef s = nine("WindowCaption", 120, 24, 5, {{"normal", "caption"}});
        // The right margin of 28 keeps a long title clear of the right end of the bar. At 120 x 24
        // the text area is 82 wide and 23 high.
        s.text = text(10, 0, 28, 1, "Left VCenter", "DefaultBold");
        s.text.colours = {{"normal", kTextCaption}};
        mSkins.push_back(s);
    }
    {
        // Close button of a window: a cross on a clear face that turns red.
        SkinDef s = nine("WindowClose", 18, 18, 4,
                         {{"normal", "clear"}, {"highlighted", "closebg.highlighted"},
                          {"pushed", "closebg.pushed"}, {"disabled", "clear"}});
        // The symbol has no pushed frame, so the bright cross serves for both highlighted and
        // pushed; the red background tells the two apart.
        s.glyphStates = {{"normal", "cross.normal"}, {"highlighted", "cross.highlighted"},
                         {"pushed", "cross.highlighted"}, {"disabled", "cross.normal"}};
        s.glyphOffset = Rect{1, 1, kFrame, kFrame};
        mSkins.push_back(s);
    }

    // Buttons.
    {
        SkinDef s = nine("Button", 64, 26, 4, buttonStates("button."));
        // On the 64 x 26 button these margins give the text rectangle "4 1 56 24".
        s.text = text(4, 1, 4, 1, "Center");
        mSkins.push_back(s);
    }
    {
        // A check box: the box on the left, the caption beside it.
        SkinDef s;
        s.name = "CheckBox";
        s.width = 120;
        s.height = 20;
        // The box is a glyph and not a sliced background, so it keeps its size when the widget
        // grows wider. With states left empty no nine slices are written.
        s.glyphStates = buttonStates("check.");
        s.glyphAlign = "Left VCenter";
        s.glyphOffset = Rect{0, 2, kFrame, kFrame};
        // The left margin of 22 starts the caption to the right of the box; the text area is 98 x
        // 20.
        s.text = text(22, 0, 0, 0, "Left VCenter");
        mSkins.push_back(s);
    }

    // Text.
    {
        // Without states and glyph states the skin refers to no texture and consists of text
        // alone.
        SkinDef s = nine("TextBox", 64, 20, 0, {});
        s.text = text(0, 0, 0, 0, "Left VCenter");
        s.text.colours = {{"normal", kText}, {"disabled", kTextDim}};
        mSkins.push_back(s);
        // The list already holds a copy, so s can be changed and added again; the bold variant
        // differs in name and font.
        s.name = "TextBoxBold";
        s.text.font = "DefaultBold";
        mSkins.push_back(s);
    }

    // Fields.
    const std::vector<std::pair<std::string, std::string>> fieldStates = {
        {"normal", "field.normal"}, {"highlighted", "field.highlighted"},
        {"pushed", "field.focused"}, {"disabled", "field.disabled"},
        {"normal_checked", "field.focused"}, {"highlighted_checked", "field.focused"},
        {"pushed_checked", "field.focused"}, {"disabled_checked", "field.disabled"}};
    // Pushed and the checked states, apart from disabled_checked, show the focused frame, so an
    // edit box keeps its accent border in any of them.
    mSkins.push_back(nine("EditBoxFrame", 64, 26, 4, fieldStates));
    mSkins.push_back(nine("ListBoxBody", 64, 64, 4, {{"normal", "field.normal"}}));
    for (const char* name : {"EditClient", "EditClientTop"})
    {
        SkinDef s = nine(name, 64, 20, 0, {});
        s.text = text(0, 0, 0, 0, std::string(name) == "EditClient" ? "Left VCenter" : "Left Top");
        // Makes skinResource() write an EditText sub-skin in place of SimpleText.
        s.text.editable = true;
        // Keeps the FontName, TextAlign and TextColour properties out of this skin's XML; the
        // colours per state are still written.
        s.text.properties = false;
        s.text.colours = {{"normal", kText}, {"highlighted", kText}, {"pushed", kTextBright},
                          {"disabled", kTextDim}, {"normal_checked", kTextBright}};
        mSkins.push_back(s);
    }

    // Scroll bars: a sunken track, a thumb and arrow buttons.
    mSkins.push_back(nine("ScrollTrack", 16, 64, 4, {{"normal", "track"}}));
    mSkins.push_back(nine("ScrollThumb", 12, 24, 4,
                          {{"normal", "thumb.normal"}, {"highlighted", "thumb.highlighted"},
                           {"pushed", "thumb.pushed"}, {"disabled", "thumb.disabled"}}));
    for (const char* dir : {"up", "down", "left", "right"})
    {
        std::string name = dir;
        // The skin name takes a capital and the frame name does not: "up" gives the skin
        // ScrollArrowUp and the frames "arrow.up.normal" and so on.
        name[0] = char(std::toupper(name[0]));
        SkinDef s = nine("ScrollArrow" + name, 16, 16, 4,
                         {{"normal", "arrowbg.normal"}, {"highlighted", "arrowbg.highlighted"},
                          {"pushed", "arrowbg.pushed"}, {"disabled", "arrowbg.disabled"}});
        const std::string g = std::string("arrow.") + dir;
        s.glyphStates = {{"normal", g + ".normal"}, {"highlighted", g + ".highlighted"},
                         {"pushed", g + ".highlighted"}, {"disabled", g + ".disabled"}};
        mSkins.push_back(s);
    }
    {
        // Compared with the scroll arrows there is one more state: normal_checked looks like
        // pushed, in background and arrow alike. The other checked states are not defined.
        SkinDef s = nine("ComboButton", 20, 24, 4,
                         {{"normal", "arrowbg.normal"}, {"highlighted", "arrowbg.highlighted"},
                          {"pushed", "arrowbg.pushed"}, {"disabled", "arrowbg.disabled"},
                          {"normal_checked", "arrowbg.pushed"}});
        s.glyphStates = {{"normal", "arrow.down.normal"}, {"highlighted", "arrow.down.highlighted"},
                         {"pushed", "arrow.down.highlighted"}, {"disabled", "arrow.down.disabled"},
                         {"normal_checked", "arrow.down.highlighted"}};
        s.glyphOffset = Rect{2, 4, kFrame, kFrame};
        mSkins.push_back(s);
    }

    // Slider: a thin groove and a round knob.
    {
        SkinDef s = nine("SliderTrack", 64, 6, 2, {{"normal", "slidertrack"}});
        // Cuts a strip six rows high, starting five rows down in the frame, and so below its
        // rounded top corners and top border. With a slice of 2 the strip divides into rows of 2,
        // 2 and 2.
        s.source = Rect{0, 5, kFrame, 6};
        mSkins.push_back(s);
    }
    // At the natural size of 14 x 18 the slices of 6 leave a middle part of 2 x 6 pixels, so the
    // knob consists mostly of its unscaled corners.
    mSkins.push_back(nine("SliderKnob", 14, 18, 6,
                          {{"normal", "knob.normal"}, {"highlighted", "knob.highlighted"},
                           {"pushed", "knob.pushed"}, {"disabled", "knob.disabled"}}));

    // List rows (also the rows of popup menus).
    const auto rowStates = statesOf("row.", {"", "highlighted", "pushed", "", "selected",
                                             "selected_highlighted", "selected", "disabled_selected"});
    // Menu rows light up in the accent colour; list rows only brighten, the
    // accent there means "selected".
    const auto menuRowStates = statesOf("row.", {"", "selected", "pushed", "", "selected",
                                                 "selected_highlighted", "selected", "disabled_selected"});
    // The name decides the kind: anything but "ListLine" is treated as a menu row. That choice
    // sets the state table, the right margin and the text colours.
    auto rowSkin = [&](const std::string& name, int left) {
        const bool menu = name != "ListLine";
        SkinDef s = nine(name, 64, 22, 3, menu ? menuRowStates : rowStates);
        // An empty entry in the state tables has become the bare prefix "row.". It is not a frame,
        // and frameRect() would throw on it while the XML is written.
        for (auto& st : s.states)
            if (st.second == "row.")
                st.second = "clear";
        // Menus size their rows to the text plus these margins.
        s.text = text(left, 2, menu ? 16 : 6, 3, "Left VCenter");
        // a menu entry with nothing to do (Undo at the start) is greyed out
        if (menu)
            s.text.colours = {{"normal", kText}, {"highlighted", kText}, {"pushed", kText}, {"disabled", kTextDim}};
        return s;
    };
    mSkins.push_back(rowSkin("ListLine", 6));
    mSkins.push_back(rowSkin("PopupLine", 10));
    mSkins.push_back(rowSkin("MenuItem", 10));
    {
        // Starts from a menu row and widens the right margin from 16 to 20 to make room for the
        // arrow. With a left margin of 10 this leaves 34 of the 64 pixels for text.
        SkinDef s = rowSkin("PopupLineSub", 10);
        s.text.right = 20;
        s.glyphStates = {{"normal", "arrow.right.normal"}, {"highlighted", "arrow.right.highlighted"},
                         {"pushed", "arrow.right.highlighted"}, {"normal_checked", "arrow.right.highlighted"},
                         {"highlighted_checked", "arrow.right.highlighted"}};
        s.glyphAlign = "Right VCenter";
        // Places the arrow two pixels from the right edge at the natural width; the alignment
        // "Right VCenter" keeps it at that distance when the row is stretched.
        s.glyphOffset = Rect{64 - kFrame - 2, 3, kFrame, kFrame};
        mSkins.push_back(s);
    }
    {
        SkinDef s = nine("PopupSeparator", 64, 8, 0, {{"normal", "separator"}});
        // The skin is eight pixels high, so it uses eight rows of the frame, from the fifth on.
        // Without slices that strip stretches as one piece.
        s.source = Rect{0, 4, kFrame, 8};
        mSkins.push_back(s);
    }

    // Menu bar.
    {
        SkinDef s = nine("MenuBarBack", 64, 26, 3, {{"normal", "menubar"}});
        mSkins.push_back(s);
    }
    {
        // Pushed and the checked states, except disabled_checked, share the "open" look. Normal
        // and the two disabled states stay empty.
        SkinDef s = nine("MenuBarButton", 64, 22, 4,
                         statesOf("menuitem.", {"", "highlighted", "open", "", "open", "open", "open", ""}));
        // Same replacement as for the rows: the bare prefix stands for a state without a picture.
        for (auto& st : s.states)
            if (st.second == "menuitem.")
                st.second = "clear";
        s.text = text(10, 2, 10, 3, "Center");
        mSkins.push_back(s);
    }
    mSkins.push_back(nine("PopupBack", 64, 32, 5, {{"normal", "popup"}}));

    // Tabs.
    {
        // There are three tab pictures for eight states. Pushed looks like highlighted, disabled
        // like normal, and each checked state, disabled_checked included, is shown as selected.
        SkinDef s = nine("TabButton", 64, 26, 5,
                         statesOf("tab.", {"normal", "highlighted", "highlighted", "normal",
                                           "selected", "selected", "selected", "selected"}));
        s.text = text(12, 2, 12, 0, "Center");
        // Dims the caption of an unselected tab; the other states keep the button colours, so a
        // selected tab has bright text.
        s.text.colours["normal"] = hexColour(0xb7c1cc);
        mSkins.push_back(s);
    }

    mSkins.push_back(nine("WhiteSkin", 16, 16, 4, {{"normal", "white"}}));

    // Skins without a picture.
    for (const char* name : {"ClientEmpty", "TabItem", "ScrollEmpty"})
        mSkins.push_back(nine(name, 16, 16, 0, {}));
    {
        SkinDef s;
        s.name = "ImageBox";
        // skinResource() handles this flag first and returns, so the size, state and text fields
        // of this skin play no part.
        s.mainSkin = true;
        mSkins.push_back(s);
    }
}

// Serves frames and pointers alike. The name in the message helps to find a typing error in
// defineSkins().
SkinAtlas::Rect SkinAtlas::frameRect(const std::string& name) const
{
    auto it = mRects.find(name);
    if (it == mRects.end())
        throw std::out_of_range("SkinAtlas::frameRect(): unknown frame " + name);
    return it->second;
}

// Layers are painted from the bottom up: border, fill, accents, glyph. Each paint is clipped to
// the frame's own rectangle, so a shape reaching past it cannot spoil a neighbour in the atlas.
void SkinAtlas::paintFrame(Canvas& canvas, const Rect& rect, const FrameStyle& style) const
{
    const float left = rect.x + style.inset;
    const float top = rect.y + style.inset;
    const float right = rect.x + rect.w - style.inset;
    // An open frame gets a lower edge six pixels outside the rectangle. Clipping removes that part
    // and the sides run straight down to the end.
    const float bottom = rect.y + rect.h - style.inset + (style.openBottom ? 6.0f : 0.0f);
    const Sdf outer = roundedBox((left + right) / 2, (top + bottom) / 2, (right - left) / 2,
                                 (bottom - top) / 2, style.radiusTop, style.radiusBottom);
    // Taken from the rectangle, not from the lengthened shape, so the gradient of an open frame
    // still reaches its bottom colour at the visible edge.
    const float height = rect.h - 2 * style.inset;
    auto gradient = [&](float, float y) {
        return mix(style.top, style.bottom, std::clamp((y - top) / height, 0.0f, 1.0f));
    };
    if (style.top.a > 0 || style.bottom.a > 0 || style.border.a > 0)
    {
        if (style.border.a > 0)
        {
            // The full shape is filled with the border colour and the fill then covers everything
            // but the outermost pixel. This calls for an opaque fill, as a translucent one would
            // let the border colour through over the whole area.
            canvas.paint(rect.x, rect.y, rect.w, rect.h, outer, style.border);
            // Adding 1 shrinks the shape by one pixel. A point half a pixel inside the edge goes
            // from -0.5 to 0.5, so it is left to the border.
            const Sdf inner = [outer](float x, float y) { return outer(x, y) + 1.0f; };
            canvas.paint(rect.x, rect.y, rect.w, rect.h, inner, gradient);
        }
        else
        {
            canvas.paint(rect.x, rect.y, rect.w, rect.h, outer, gradient);
        }
    }
    if (style.accentTop.a > 0)
    {
        // The maximum of two distances is the intersection, which makes the band follow the
        // rounded corners. It reaches from top + 0.5 to top + 2.5, two pixels in height.
        const Sdf band = [outer, top](float x, float y) { return std::max(outer(x, y), std::fabs(y - (top + 1.5f)) - 1.0f); };
        canvas.paint(rect.x, rect.y, rect.w, rect.h, band, style.accentTop);
    }
    if (style.accentBottom.a > 0)
    {
        // Not the variable bottom, which lies outside the rectangle for an open frame. The band
        // covers the last pixel row, from b - 1 to b.
        const float b = rect.y + rect.h - style.inset;
        const Sdf band = [outer, b](float x, float y) { return std::max(outer(x, y), std::fabs(y - (b - 0.5f)) - 0.5f); };
        canvas.paint(rect.x, rect.y, rect.w, rect.h, band, style.accentBottom);
    }

    const float cx = rect.x + rect.w / 2.0f;
    const float cy = rect.y + rect.h / 2.0f;
    Sdf shape;
    switch (style.glyph)
    {
    // Must leave here: shape is still empty, and calling an empty std::function throws.
    case Glyph::None:
        return;
    case Glyph::ArrowUp:
        // y grows downwards, so the tip at cy - 2.5 points up. The triangle is 9 pixels wide and 5
        // high.
        shape = polygon({{cx - 4.5f, cy + 2.5f}, {cx + 4.5f, cy + 2.5f}, {cx, cy - 2.5f}});
        break;
    case Glyph::ArrowDown:
        shape = polygon({{cx - 4.5f, cy - 2.0f}, {cx + 4.5f, cy - 2.0f}, {cx, cy + 3.0f}});
        break;
    case Glyph::ArrowLeft:
        shape = polygon({{cx + 2.5f, cy - 4.5f}, {cx + 2.5f, cy + 4.5f}, {cx - 2.5f, cy}});
        break;
    case Glyph::ArrowRight:
        shape = polygon({{cx - 2.0f, cy - 4.5f}, {cx - 2.0f, cy + 4.5f}, {cx + 3.0f, cy}});
        break;
    case Glyph::Check:
        // Both strokes share the point (cx - 1, cy + 3). Uniting them before painting avoids a
        // double blend along the joint.
        shape = unite(segment(cx - 3.8f, cy + 0.2f, cx - 1.0f, cy + 3.0f, 1.1f),
                      segment(cx - 1.0f, cy + 3.0f, cx + 3.9f, cy - 3.2f, 1.1f));
        break;
    case Glyph::Cross:
        shape = unite(segment(cx - 3.5f, cy - 3.5f, cx + 3.5f, cy + 3.5f, 0.9f),
                      segment(cx - 3.5f, cy + 3.5f, cx + 3.5f, cy - 3.5f, 0.9f));
        break;
    case Glyph::Line:
        // A half height of 0.5 gives a line one pixel thick.
        shape = roundedBox(cx, cy, rect.w / 2.0f, 0.5f, 0, 0);
        break;
    }
    canvas.paint(rect.x, rect.y, rect.w, rect.h, shape, style.glyphColour);
}

// Shapes are given in pixels from the pointer's top left corner. The hot spots in pointerXml() use
// the same coordinates, so moving a shape means moving its hot spot too.
void SkinAtlas::paintPointer(Canvas& canvas, const Rect& rect, const std::string& name) const
{
    const float x = float(rect.x);
    const float y = float(rect.y);
    Sdf shape;
    if (name == "arrow")
    {
        // The first point, (2, 2), is the tip and the hot spot. Starting at 2 leaves room for the
        // outline of 1.2 pixels inside the rectangle.
        shape = polygon({{x + 2, y + 2}, {x + 2, y + 20}, {x + 6.5f, y + 16}, {x + 9.5f, y + 23},
                         {x + 12.5f, y + 21.8f}, {x + 9.5f, y + 15}, {x + 15, y + 15}});
    }
    else if (name == "hand")
    {
        // Pointing hand: raised index finger, folded fingers, thumb and palm.
        shape = roundedBox(x + 12, y + 9, 2.4f, 7.0f, 2.4f, 1.0f);
        // The raised finger is centred on x = 12 and reaches from y = 2 to 16, so its upper end
        // matches the hot spot (12, 2). The other parts are united with it, which gives the hand
        // one common outline.
        shape = unite(shape, roundedBox(x + 16.6f, y + 15.5f, 2.3f, 3.2f, 2.3f, 1.0f));
        shape = unite(shape, roundedBox(x + 21.0f, y + 16.3f, 2.3f, 3.0f, 2.3f, 1.0f));
        shape = unite(shape, roundedBox(x + 25.2f, y + 17.5f, 2.1f, 2.8f, 2.1f, 1.0f));
        shape = unite(shape, roundedBox(x + 18.5f, y + 23.0f, 8.8f, 6.0f, 2.5f, 4.0f));
        shape = unite(shape, segment(x + 10.5f, y + 24.0f, x + 6.0f, y + 18.0f, 2.2f));
    }
    else
    {
        // Text beam.
        shape = segment(x + 16, y + 6, x + 16, y + 26, 0.8f);
        // The stem runs from y = 6 to 26 at x = 16; its middle is the hot spot (16, 16). The two
        // short bars close it at the top and bottom.
        shape = unite(shape, segment(x + 12.5f, y + 5, x + 19.5f, y + 5, 0.8f));
        shape = unite(shape, segment(x + 12.5f, y + 27, x + 19.5f, y + 27, 0.8f));
    }
    // A dark outline keeps the pointer visible on light and dark ground.
    const Sdf outline = [shape](float px, float py) { return shape(px, py) - 1.2f; };
    // The enlarged dark shape has to go first. Painted second, it would cover the light pointer
    // completely.
    canvas.paint(rect.x, rect.y, rect.w, rect.h, outline, hexColour(0x0d1014, 0.95f));
    canvas.paint(rect.x, rect.y, rect.w, rect.h, shape, hexColour(0xf4f7fa));
}

// Each call starts from a transparent canvas and changes no member, so repeated calls give equal
// images. Space between the rectangles stays transparent.
Canvas SkinAtlas::paint() const
{
    Canvas canvas(kSize, kSize);
    for (const auto& [name, style] : mFrames)
        paintFrame(canvas, mRects.at(name), style);
    for (const auto& name : mPointers)
        paintPointer(canvas, mRects.at(name), name);
    return canvas;
}

// Writes one skin as a ResourceSkin element in the order properties, background slices, glyph,
// text. An unknown frame name makes frameRect() throw, and nothing is returned for the skin.
std::string SkinAtlas::skinResource(const SkinDef& skin, const std::string& textureName) const
{
    std::ostringstream out;
    if (skin.mainSkin)
    {
        out << "    <Resource type=\"ResourceSkin\" name=\"" << skin.name << "\" size=\"16 16\">\n"
            << "        <BasisSkin type=\"MainSkin\" offset=\"0 0 16 16\" align=\"Stretch\"/>\n"
            << "    </Resource>\n";
        return out.str();
    }
    // Text-only skins such as TextBox and EditClient get no texture attribute.
    const bool textured = !skin.states.empty() || !skin.glyphStates.empty();
    out << "    <Resource type=\"ResourceSkin\" name=\"" << skin.name << "\" size=\"" << skin.width << " "
        << skin.height << "\"";
    if (textured)
        out << " texture=\"" << textureName << "\"";
    out << ">\n";
    if (skin.text.present && skin.text.properties)
    {
        out << "        <Property key=\"FontName\" value=\"" << skin.text.font << "\"/>\n"
            << "        <Property key=\"TextAlign\" value=\"" << skin.text.align << "\"/>\n";
        // Without a colour for normal the property is left out; text can still have colours for
        // single states further down.
        auto normal = skin.text.colours.find("normal");
        if (normal != skin.text.colours.end())
            out << "        <Property key=\"TextColour\" value=\"" << colourText(normal->second) << "\"/>\n";
    }

    // Nine slices: columns and rows of the skin and of the source rectangle.
    if (!skin.states.empty())
    {
        const Rect& src = skin.source;
        // xs and ys are the grid lines in the skin, us and vs those in the source picture. For the
        // 64 x 26 Button with slice 4, xs is {0, 4, 60, 64} and ys is {0, 4, 22, 26}: corners of 4
        // x 4 around a centre of 56 x 18.
        const int xs[4] = {0, skin.sliceLeft, skin.width - skin.sliceRight, skin.width};
        const int ys[4] = {0, skin.sliceTop, skin.height - skin.sliceBottom, skin.height};
        const int us[4] = {0, skin.sliceLeft, src.w - skin.sliceRight, src.w};
        const int vs[4] = {0, skin.sliceTop, src.h - skin.sliceBottom, src.h};
        const char* hAlign[3] = {"Left", "HStretch", "Right"};
        const char* vAlign[3] = {"Top", "VStretch", "Bottom"};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
            {
                // Drops cells without area. With a slice of 0 the lines are {0, 0, width, width},
                // so just the middle column and row remain.
                if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row] || us[col + 1] <= us[col] ||
                    vs[row + 1] <= vs[row])
                    continue;
                // Corners keep their size, edges stretch along one axis and the centre along both:
                // the top middle cell gets "HStretch Top", the left middle one "Left VStretch".
                const std::string align =
                    (col == 1 && row == 1) ? "Stretch" : std::string(hAlign[col]) + " " + vAlign[row];
                out << "        <BasisSkin type=\"SubSkin\" offset=\""
                    << rectText(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row])
                    << "\" align=\"" << align << "\">\n";
                for (const auto& [state, frame] : skin.states)
                {
                    // The same cut is taken from each state's frame, so the frames of one skin
                    // must share the same slices and source strip.
                    const Rect f = frameRect(frame);
                    out << "            <State name=\"" << state << "\" offset=\""
                        << rectText(f.x + src.x + us[col], f.y + src.y + vs[row], us[col + 1] - us[col],
                                    vs[row + 1] - vs[row])
                        << "\"/>\n";
                }
                out << "        </BasisSkin>\n";
            }
    }
    if (!skin.glyphStates.empty())
    {
        // The glyph is one unsliced piece. It uses the whole frame in each state and ignores the
        // skin's source rectangle.
        const Rect& g = skin.glyphOffset;
        out << "        <BasisSkin type=\"SubSkin\" offset=\"" << rectText(g.x, g.y, g.w, g.h) << "\" align=\""
            << skin.glyphAlign << "\">\n";
        for (const auto& [state, frame] : skin.glyphStates)
        {
            const Rect f = frameRect(frame);
            out << "            <State name=\"" << state << "\" offset=\"" << rectText(f.x, f.y, f.w, f.h)
                << "\"/>\n";
        }
        out << "        </BasisSkin>\n";
    }
    if (skin.text.present)
    {
        const TextDef& t = skin.text;
        // Here the margins become a rectangle: the position is the left and top margin, the size
        // what remains of the skin. A wider skin therefore needs no change to its margins.
        out << "        <BasisSkin type=\"" << (t.editable ? "EditText" : "SimpleText") << "\" offset=\""
            << rectText(t.left, t.top, skin.width - t.left - t.right, skin.height - t.top - t.bottom)
            << "\" align=\"Stretch\">\n";
        // States in the fixed order of the button family, then any others.
        for (const auto& state : kButtonStates)
        {
            // A state without an entry is left out, so WindowCaption writes normal alone.
            auto it = t.colours.find(state);
            if (it != t.colours.end())
                out << "            <State name=\"" << state << "\" colour=\"" << colourText(it->second)
                    << "\"/>\n";
        }
        out << "        </BasisSkin>\n";
    }
    out << "    </Resource>\n";
    return out.str();
}

// The texture name goes unescaped into an XML comment and into attributes, so it must not contain
// quotes, markup characters or a double hyphen.
std::string SkinAtlas::skinXml(const std::string& textureName) const
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!-- Generated by tools/guiskin together with " << textureName << "; edit the tool, not this file. -->\n"
        << "<MyGUI type=\"Resource\" version=\"1.1\">\n";
    for (const SkinDef& skin : mSkins)
        out << skinResource(skin, textureName);
    out << "</MyGUI>\n";
    return out.str();
}

// Each pointer needs two resources linked by name: an image set that cuts the picture from the
// atlas, and the pointer itself with hot spot and size. The name PointerImage_ plus the pointer's
// name has to be the same in both.
std::string SkinAtlas::pointerXml(const std::string& textureName) const
{
    // Hot spots in pointer pixels, beside the shapes painted in paintPointer.
    const std::map<std::string, std::pair<int, int>> hotSpots = {
        {"arrow", {2, 2}}, {"hand", {12, 2}}, {"beam", {16, 16}}};
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!-- Generated by tools/guiskin together with " << textureName << "; edit the tool, not this file. -->\n"
        << "<MyGUI type=\"Resource\" version=\"1.1\">\n";
    for (const auto& name : mPointers)
    {
        // A pointer shows index 0 of group 0 of its image set.
        const Rect r = frameRect(name);
        out << "    <Resource type=\"ResourceImageSet\" name=\"PointerImage_" << name << "\">\n"
            << "        <Group name=\"pointer\" texture=\"" << textureName << "\" size=\"" << r.w << " " << r.h
            << "\">\n"
            << "            <Index name=\"normal\">\n"
            << "                <Frame point=\"" << r.x << " " << r.y << "\"/>\n"
            << "            </Index>\n"
            << "        </Group>\n"
            << "    </Resource>\n";
        // Throws std::out_of_range if a pointer was added in defineFrames() without a hot spot
        // here.
        const auto& hot = hotSpots.at(name);
        out << "    <Resource type=\"ResourceImageSetPointer\" name=\"" << name << "\">\n"
            << "        <Property key=\"Point\" value=\"" << hot.first << " " << hot.second << "\"/>\n"
            << "        <Property key=\"Size\" value=\"" << r.w << " " << r.h << "\"/>\n"
            << "        <Property key=\"Resource\" value=\"PointerImage_" << name << "\"/>\n"
            << "    </Resource>\n";
    }
    out << "</MyGUI>\n";
    return out.str();
}
