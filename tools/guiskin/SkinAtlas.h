#pragma once

#include "Canvas.h"

#include <map>
#include <string>
#include <vector>

// The GUI skin: one texture atlas of small frames and the MyGUI skin
// resources that cut them up. Both come from the tables in SkinAtlas.cpp, so
// a rectangle named in the XML always matches what was painted there.
class SkinAtlas
{
public:
    static constexpr int kSize = 256;   // atlas edge in pixels
    static constexpr int kFrame = 16;   // edge of every frame
    static constexpr int kCell = 20;    // a frame plus 2 px of clear border on each side
    static constexpr int kPointer = 32; // edge of a mouse pointer image

    enum class Glyph { None, ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Check, Cross, Line };

    // How one frame is painted: a rounded box with a vertical gradient and a
    // border, or only a glyph on a clear background.
    struct FrameStyle
    {
        Rgba top{0, 0, 0, 0};
        Rgba bottom{0, 0, 0, 0};
        Rgba border{0, 0, 0, 0};
        float radiusTop = 3;
        float radiusBottom = 3;
        float inset = 0;            // box edge distance from the frame edge
        bool openBottom = false;    // the box runs past the bottom: no bottom border
        Rgba accentTop{0, 0, 0, 0}; // 2 px line along the top edge (selected tab)
        Rgba accentBottom{0, 0, 0, 0}; // 1 px line along the bottom edge
        Glyph glyph = Glyph::None;
        Rgba glyphColour{1, 1, 1, 1};
    };

    struct Rect
    {
        int x, y, w, h;
    };

    // Text placed by a skin: margins from the skin's edges, MyGUI alignment,
    // font and the colour of each state.
    struct TextDef
    {
        bool present = false;
        bool editable = false;      // EditText (cursor, selection) instead of SimpleText
        // Font, alignment and colour go to the widget as skin properties; the
        // client part of an edit box gets them from its owner instead.
        bool properties = true;
        int left = 0, top = 0, right = 0, bottom = 0;
        std::string align = "Center";
        std::string font = "Default";
        std::map<std::string, Rgba> colours;
    };

    // One MyGUI ResourceSkin: a nine-slice cut of one frame per state, an
    // optional glyph frame per state drawn at a fixed size, and optional text.
    struct SkinDef
    {
        std::string name;
        int width = 16, height = 16;
        int sliceLeft = 0, sliceTop = 0, sliceRight = 0, sliceBottom = 0;
        Rect source{0, 0, kFrame, kFrame}; // part of each frame that is cut
        std::vector<std::pair<std::string, std::string>> states; // state -> frame
        std::vector<std::pair<std::string, std::string>> glyphStates; // state -> glyph frame
        std::string glyphAlign = "Center";
        Rect glyphOffset{0, 0, kFrame, kFrame}; // where the glyph sits in the skin
        TextDef text;
        bool mainSkin = false;      // an image widget: MainSkin, no texture
    };

    SkinAtlas();

    // Paints every frame and pointer into a new kSize x kSize canvas.
    Canvas paint() const;

    // The MyGUI resource file (skins and the pointer image sets) for an atlas
    // stored under `textureName`.
    std::string skinXml(const std::string& textureName) const;
    // The MyGUI resource file with the mouse pointers "arrow", "hand" and "beam".
    std::string pointerXml(const std::string& textureName) const;

    // Atlas rectangle of a named frame or pointer; throws on an unknown name.
    Rect frameRect(const std::string& name) const;

private:
    void addFrame(const std::string& name, const FrameStyle& style);
    void addPointer(const std::string& name);
    void defineFrames();
    void defineSkins();
    void paintFrame(Canvas& canvas, const Rect& rect, const FrameStyle& style) const;
    void paintPointer(Canvas& canvas, const Rect& rect, const std::string& name) const;
    std::string skinResource(const SkinDef& skin, const std::string& textureName) const;

    std::vector<std::pair<std::string, FrameStyle>> mFrames;
    std::vector<std::string> mPointers;
    std::map<std::string, Rect> mRects;
    std::vector<SkinDef> mSkins;
};
