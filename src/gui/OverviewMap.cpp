/*
 * Keeps a shaded picture of the terrain in a texture and lays small marks over it for the player,
 * the camera and the camera's heading. The first show() builds the picture, its texture and the
 * window's size; later terrain changes come in through the pager's refresh listener, gather in one
 * dirty rectangle and reach the texture through redraw() and upload(). update() is the per-frame
 * entry, which spaces the redraws out and moves the marks. A click runs the marks' mapping
 * backwards, from display pixel to map point to world position, and ends in moveViewTo().
 * setWorld() has to come before show(), which does nothing without a heightmap.
 */
#include "gui/OverviewMap.h"

#include <MyGUI_OgreTexture.h>
#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreLogManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

#include <algorithm>
#include <cmath>

#include "characters/Player.h"
#include "gui/WindowPlacement.h"
#include "terrain/Heightmap.h"
#include "terrain/ImageCut.h"
#include "terrain/LayerImage.h"
#include "terrain/TerrainPager.h"
#include "world/EditMode.h"
#include "world/EditorWorld.h"
#include "Kafle.h"

namespace kafle
{

namespace gui
{

namespace
{
// The image box finds the texture by this name, so createTexture() makes it and binds it under the
// same one.
const char* const TEXTURE = "OverviewMapPicture";
// The map's box inside the window, from the layout, and the window's frame
// around its client area (WindowCX).
constexpr int FRAME_WIDTH = 16, FRAME_HEIGHT = 40;
// Sizes of the coloured part alone: makeMark() adds a rim of one pixel on each side, so a 9-pixel
// mark is a widget 11 pixels wide.
constexpr int CAMERA_MARK = 9, PLAYER_MARK = 9, HEADING_DOT = 3;
// The heading's dots, from the camera mark outwards (display pixels).
constexpr int HEADING_FIRST = 9, HEADING_GAP = 5, HEADING_DOTS = 5;

void log(const std::string& line)
{
    LogManager::getSingleton().logMessage(line);
}

std::string coordinates(float x, float y, float z)
{
    return StringConverter::toString(std::lround(x)) + ", " + StringConverter::toString(std::lround(y)) + ", " +
           StringConverter::toString(std::lround(z));
}

// Puts the mark's middle on the point, or hides the mark when the point is off the display; the
// borders count as inside. An 11-pixel mark at u = 100 goes to 100 - 11 / 2 = 95 and covers pixels
// 95 to 105, evenly about 100.
void placeCentred(MyGUI::Widget* mark, OverviewMath::MapPoint at, OverviewMath::Size display)
{
    const bool inside = at.u >= 0.0f && at.v >= 0.0f && at.u <= float(display.width) && at.v <= float(display.height);
    mark->setVisible(inside);
    if (inside)
        mark->setPosition(int(std::lround(at.u)) - mark->getWidth() / 2, int(std::lround(at.v)) - mark->getHeight() / 2);
}
} // namespace

OverviewMap::OverviewMap(MyGUI::Gui* gui) : gui(gui)
{
    window = gui->findWidget<MyGUI::Window>("w8");
    image = gui->findWidget<MyGUI::ImageBox>("w8/map");
    // Read before fitWindow() resizes the image: afterwards the widget's own size is no longer the
    // layout's limit.
    mapBox = image->getSize();
    window->setVisible(false);
    window->eventWindowButtonPressed += MyGUI::newDelegate(this, &OverviewMap::closePressed);
    image->eventMouseButtonPressed += MyGUI::newDelegate(this, &OverviewMap::mapPressed);
    // later marks lie on top: in walk mode the camera looks at the player,
    // and its heading runs through the player's mark
    for (int i = 0; i < HEADING_DOTS; ++i)
        headingMarks.push_back(makeMark(MyGUI::Colour(1.0f, 0.9f, 0.3f), HEADING_DOT));
    playerMark = makeMark(MyGUI::Colour(0.95f, 0.25f, 0.15f), PLAYER_MARK);
    cameraMark = makeMark(MyGUI::Colour::White, CAMERA_MARK);
}

OverviewMap::~OverviewMap()
{
    // At shutdown MyGUI's render manager may be gone before this object, and then there is nothing
    // left to give the texture back to.
    if (texture != nullptr && MyGUI::RenderManager::getInstancePtr() != nullptr)
        MyGUI::RenderManager::getInstance().destroyTexture(texture);
}

// Returns the rim; the coloured fill is its child, so moving or hiding the rim takes the fill
// along and callers handle one widget.
MyGUI::Widget* OverviewMap::makeMark(const MyGUI::Colour& colour, int size)
{
    // a dark rim keeps the mark readable on light and dark ground
    MyGUI::Widget* rim =
        image->createWidget<MyGUI::Widget>("WhiteSkin", MyGUI::IntCoord(0, 0, size + 2, size + 2), MyGUI::Align::Default);
    rim->setColour(MyGUI::Colour(0.08f, 0.08f, 0.08f));
    MyGUI::Widget* fill =
        rim->createWidget<MyGUI::Widget>("WhiteSkin", MyGUI::IntCoord(1, 1, size, size), MyGUI::Align::Default);
    fill->setColour(colour);
    // clicks go through the marks to the map under them
    rim->setNeedMouseFocus(false);
    fill->setNeedMouseFocus(false);
    // Hidden until placeMarks() has found a place for it on the map.
    rim->setVisible(false);
    return rim;
}

void OverviewMap::setWorld(EditorWorld* w)
{
    world = w;
    if (world == nullptr || world->pager() == nullptr)
        return;
    // The flag that comes with a refresh makes no difference here: the rectangle is marked as
    // changed either way.
    world->pager()->setRefreshListener(
        [this](long x0, long y0, long x1, long y1, bool) { samplesChanged(CellRect{x0, y0, x1, y1}); });
}

bool OverviewMap::isVisible() const
{
    return window->getVisible();
}

void OverviewMap::toggle()
{
    if (isVisible())
        hide();
    else
        show();
}

void OverviewMap::show()
{
    if (world == nullptr || world->pager() == nullptr || world->pager()->getHeightmap() == nullptr)
        return;
    if (!picture.built())
    {
        // The order matters: the texture takes its size from the built grid, and upload() does
        // nothing while there is no texture.
        picture.build(source());
        createTexture();
        fitWindow();
        upload(CellRect{0, 0, picture.grid().width, picture.grid().height});
        // The build has just read the whole terrain, so changes gathered before it are in the
        // picture already.
        dirty = CellRect{};
    }
    else
        redraw();
    framesSinceRedraw = 0;
    window->setVisible(true);
    bringToFront(window);
    // Needs the display size that fitWindow() worked out.
    placeMarks();
    const OverviewMath::MapGrid& g = picture.grid();
    // window tests wait for this line
    log("Overview map: open, " + std::to_string(g.width) + " x " + std::to_string(g.height) + " pixels, " +
        std::to_string(g.step) + " samples a pixel");
}

void OverviewMap::hide()
{
    window->setVisible(false);
}

void OverviewMap::closePressed(MyGUI::Window*, const std::string&)
{
    hide();
}

// Grows one rectangle around everything changed since the last redraw instead of keeping a list:
// edits at columns 0 to 10 and 90 to 100 also redraw the columns between them.
void OverviewMap::samplesChanged(const CellRect& samples)
{
    if (samples.empty())
        return;
    dirty = dirty.empty() ? samples : unionRect(dirty, samples);
}

void OverviewMap::update()
{
    // While the window is hidden nothing is counted or drawn, and the dirty rectangle waits for
    // the next show().
    if (!isVisible())
        return;
    ++framesSinceRedraw;
    // A redraw sets the count to 0, so during a stroke the next three updates (1, 2, 3) wait and
    // the fourth draws. After a quiet spell the count is past the limit, and a new change is drawn
    // at the next update.
    if (!dirty.empty() && framesSinceRedraw >= REDRAW_FRAMES)
        redraw();
    placeMarks();
}

void OverviewMap::redraw()
{
    framesSinceRedraw = 0;
    if (dirty.empty())
        return;
    // Samples go in and map pixels come out: the returned rectangle is in the picture's grid, as
    // upload() expects.
    const CellRect changed = picture.update(source(), dirty);
    dirty = CellRect{};
    upload(changed);
}

// Gathered afresh for each build or update, so the picture gets the buffers and sizes the terrain
// has at that moment. The pager and its heightmap must exist, which show() checks before the
// window opens.
ReliefSource OverviewMap::source() const
{
    ReliefSource s;
    TerrainPager* pager = world->pager();
    Heightmap* heights = pager->getHeightmap();
    s.heights = heights->getTerrainDataPtr();
    s.columns = heights->getWidth();
    s.rows = heights->getHeight();
    s.spacing = ground().spacing();
    if (LayerImage* layers = pager->getLayerImage())
    {
        const Image& img = layers->getImage();
        const PixelFormat format = img.getFormat();
        s.red = ImageCut::channelByte(format, 0);
        s.green = ImageCut::channelByte(format, 1);
        s.blue = ImageCut::channelByte(format, 2);
        // The layers are handed over only if red, green and blue each have a byte position; one
        // negative offset leaves the layer fields at their defaults.
        if (s.red >= 0 && s.green >= 0 && s.blue >= 0)
        {
            s.layers = img.getData();
            s.layerColumns = long(img.getWidth());
            s.layerRows = long(img.getHeight());
            s.pixelBytes = PixelUtil::getNumElemBytes(format);
        }
    }
    return s;
}

GroundSurface OverviewMap::ground() const
{
    return world->pager()->getGround();
}

void OverviewMap::createTexture()
{
    MyGUI::RenderManager& render = MyGUI::RenderManager::getInstance();
    // The name is fixed, so an earlier texture has to go before a new one can take it.
    if (texture != nullptr)
        render.destroyTexture(texture);
    texture = render.createTexture(TEXTURE);
    texture->createManual(int(picture.grid().width), int(picture.grid().height),
                          MyGUI::TextureUsage::Static | MyGUI::TextureUsage::Write, MyGUI::PixelFormat::R8G8B8A8);
    image->setImageTexture(TEXTURE);
}

void OverviewMap::upload(const CellRect& pixels)
{
    if (pixels.empty() || texture == nullptr)
        return;
    const OverviewMath::MapGrid& g = picture.grid();
    // only the changed rectangle goes to the texture; the engine converts the
    // picture's bytes to the texture's format on the way
    const PixelBox all(uint32(g.width), uint32(g.height), 1, PF_BYTE_RGB,
                       const_cast<uint8_t*>(picture.pixels().data()));
    // Both kinds of rectangle leave out their right and bottom edge, so the corners carry over
    // without a - 1. The same box cuts the source and names the target, which puts each pixel at
    // its own place in the texture.
    const Box box(uint32(pixels.x0), uint32(pixels.y0), uint32(pixels.x1), uint32(pixels.y1));
    static_cast<MyGUI::OgreTexture*>(texture)->getOgreTexture()->getBuffer()->blitFromMemory(all.getSubVolume(box),
                                                                                            box);
}

void OverviewMap::fitWindow()
{
    // the layout's box is the largest the map is drawn
    display = OverviewMath::displaySize(picture.grid(), mapBox.width, mapBox.height);
    image->setSize(display.width, display.height);
    // The frame is added around the client area: a 500 x 400 display needs a window of 516 x 440.
    window->setSize(display.width + FRAME_WIDTH, display.height + FRAME_HEIGHT);
    keepInView(window);
}

void OverviewMap::placeMarks()
{
    if (world == nullptr || !picture.built())
        return;
    const OverviewMath::MapGrid& g = picture.grid();
    const GroundSurface surface = ground();
    // From world to display pixels by way of map pixels; the height p.y plays no part.
    auto onDisplay = [&](const Vector3& p) {
        return OverviewMath::displayOfMap(g, display, OverviewMath::mapOfWorld(g, surface, p.x, p.z));
    };
    if (Player* player = world->player())
        placeCentred(playerMark, onDisplay(player->getPlayerPosition()), display);
    Camera* camera = world->camera();
    if (camera == nullptr)
        return;
    const OverviewMath::MapPoint at = onDisplay(camera->getDerivedPosition());
    placeCentred(cameraMark, at, display);
    const Vector3 direction = camera->getDerivedDirection();
    float hu = 0.0f, hv = 0.0f;
    // A camera off the map gets no dots, even where they would reach back onto it.
    const bool heading = cameraMark->getVisible() && OverviewMath::mapHeading(direction.x, direction.z, hu, hv);
    for (size_t i = 0; i < headingMarks.size(); ++i)
    {
        // The distances are 9, 14, 19, 24 and 29 display pixels, whatever the map's scale. Each
        // dot is tested against the border by itself, so the row is cut off at the map's edge.
        const float d = float(HEADING_FIRST + HEADING_GAP * int(i));
        if (heading)
            placeCentred(headingMarks[i], OverviewMath::MapPoint{at.u + hu * d, at.v + hv * d}, display);
        else
            headingMarks[i]->setVisible(false);
    }
}

void OverviewMap::mapPressed(MyGUI::Widget*, int left, int top, MyGUI::MouseButton id)
{
    if (id != MyGUI::MouseButton::Left || world == nullptr || !picture.built())
        return;
    const MyGUI::IntPoint origin = image->getAbsolutePosition();
    // The press comes in screen coordinates, so the image's corner is taken off first. The added
    // half aims at the middle of the pixel: the leftmost one gives 0.5, not its edge 0.
    const OverviewMath::MapPoint m =
        OverviewMath::mapOfDisplay(picture.grid(), display, float(left - origin.left) + 0.5f, float(top - origin.top) + 0.5f);
    float x = 0.0f, z = 0.0f;
    OverviewMath::worldOfMap(picture.grid(), ground(), m, x, z);
    moveViewTo(x, z);
}

void OverviewMap::moveViewTo(float x, float z)
{
    if (world == nullptr)
        return;
    const GroundSurface surface = ground();
    if (world->mode() == EDIT_WALK)
    {
        // The camera and the pages follow the player in walk mode: the player
        // goes there (a walk across the world would take minutes), standing
        // on the ground.
        Player* player = world->player();
        if (player == nullptr)
            return;
        float groundY = 0.0f;
        // Where there is no ground at the target, the player keeps the present height.
        const float y = surface.heightAt(x, z, groundY) ? groundY : player->getPlayerPosition().y;
        player->stopPlayer();
        player->setStartPosition(Vector3(x, y, z));
        log("Overview map: player to " + coordinates(x, y, z));
        return;
    }
    Camera* camera = world->camera();
    // The node carries the camera, so the node is what moves; its orientation is not touched and
    // the view keeps its direction.
    SceneNode* node = camera ? camera->getParentSceneNode() : nullptr;
    if (node == nullptr)
        return;
    const Vector3 at = node->_getDerivedPosition();
    // flying stops this far above the ground (SteadyCameraMan's clearance)
    const float clearance = camera->getNearClipDistance() * 2.0f;
    const float y = OverviewMath::cameraHeightAt(surface, at.x, at.y, at.z, x, z, clearance);
    // Sets the position in world space, whatever parent the node hangs under.
    node->_setDerivedPosition(Vector3(x, y, z));
    log("Overview map: camera to " + coordinates(x, y, z));
    placeMarks();
}

} // namespace gui

} // namespace kafle
