#pragma once

#include <MyGUI.h>

#include <string>
#include <vector>

#include "gui/OverviewMath.h"
#include "gui/ReliefPicture.h"
#include "terrain/GridRectEdit.h"
#include "Kafle.h"

namespace kafle
{

class EditorWorld;

namespace gui
{

// The overview map "w8": the whole world from above as a shaded-relief
// picture, with marks for the edit camera (and where it looks) and the
// player. A click moves the view there: in the editing modes the edit
// camera, keeping its height above the ground and its direction; in walk
// mode the player, whom the camera and the pages follow there. The picture
// is drawn when the window first opens and afterwards redraws only what the
// terrain's refreshes name, every few frames while it is open.
// "overview.layout" must be loaded before construction.
class OverviewMap
{
public:
    explicit OverviewMap(MyGUI::Gui* gui);
    ~OverviewMap();

    OverviewMap(const OverviewMap&) = delete;
    OverviewMap& operator=(const OverviewMap&) = delete;

    // The world it shows; it listens to the world's terrain refreshes.
    void setWorld(EditorWorld* world);

    void show();
    void hide();
    void toggle();
    bool isVisible() const;

    // The samples columns x0 <= c < x1, rows y0 <= r < y1 changed (heights
    // or layer weights): drawn again soon when open, when next opened if not.
    void samplesChanged(const CellRect& samples);
    // Once a frame: the marks follow the camera and the player; what changed
    // is drawn every REDRAW_FRAMES frames at most.
    void update();

    // Moves the view over world (x, z), as a click on the map there does.
    void moveViewTo(float x, float z);

    // Frames between two redraws of changed ground while a stroke goes on.
    static constexpr int REDRAW_FRAMES = 4;

private:
    void mapPressed(MyGUI::Widget* sender, int left, int top, MyGUI::MouseButton id);
    void closePressed(MyGUI::Window* window, const std::string& button);
    // The picture's texture, made for the grid's size.
    void createTexture();
    // Sends the pixels in `pixels` of the picture to its texture.
    void upload(const CellRect& pixels);
    // The pixels of the picture that the dirty samples changed, redrawn.
    void redraw();
    // Fits the map's box and the window to the world's aspect.
    void fitWindow();
    ReliefSource source() const;
    GroundSurface ground() const;
    void placeMarks();
    MyGUI::Widget* makeMark(const MyGUI::Colour& colour, int size);

    MyGUI::Gui* gui = nullptr;
    EditorWorld* world = nullptr;
    MyGUI::Window* window = nullptr;
    MyGUI::ImageBox* image = nullptr;
    MyGUI::IntSize mapBox;  // the layout's map box: the largest the map is drawn
    MyGUI::ITexture* texture = nullptr;
    ReliefPicture picture;
    OverviewMath::Size display;
    // The samples changed since the picture was last drawn, as one rectangle.
    CellRect dirty;
    int framesSinceRedraw = 0;
    MyGUI::Widget* cameraMark = nullptr;
    std::vector<MyGUI::Widget*> headingMarks;
    MyGUI::Widget* playerMark = nullptr;
};

} // namespace gui

} // namespace kafle
