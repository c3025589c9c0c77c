/*
 * Streams square ground pages in and out as the viewer moves and turns edits of the heightmap or
 * layer image into redraws. The heightmap and layer image are loaded first; followViewer then
 * fills the page list, and updateView hands that list to the distant ground. An edit takes two
 * steps: stamp changes the shared data, then refreshSamples passes the changed rectangle to the
 * distant ground, the listener and the pages it touches. Pages and distant ground work on plain
 * pointers to the two data objects the pager owns, which sets the order of teardown and reloading.
 */
#include "terrain/TerrainPager.h"

#include "QueryFlags.h"
#include "ExceptionText.h"
#include "terrain/DistantTerrain.h"
#include "terrain/LayerImage.h"
#include "terrain/ImageCut.h"
#include "terrain/TerrainPage.h"
#include "terrain/Heightmap.h"
#include "terrain/TerrainMath.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include "Kafle.h"

namespace kafle
{

TerrainPager::TerrainPager(SceneNode* root) : rootNode(root)
{
}

TerrainPager::~TerrainPager()
{
    // Users go before what they use: the distant ground and the pages were built with pointers to
    // the heightmap and layer image deleted last.
    distant.reset();
    removeAllPlanes();
    delete terrain;
    delete layers;
}

void TerrainPager::loadTerrain(const std::string& name, int width, int height)
{
    // Built before the old heightmap is deleted, so a constructor that throws leaves the pager as
    // it was.
    Heightmap* loaded = new Heightmap(name, width, height);
    // The distant ground was made for the old heightmap; the next updateView builds a new one.
    distant.reset();
    delete terrain;
    terrain = loaded;
    checkLayerSize();
}

void TerrainPager::loadLayers(const std::string& name)
{
    loadLayers(new LayerImage(name));
}

// Takes ownership: the image is deleted by the next loadLayers or by the destructor.
void TerrainPager::loadLayers(LayerImage* loaded)
{
    distant.reset();
    delete layers;
    layers = loaded;
    checkLayerSize();
}

void TerrainPager::checkLayerSize() const
{
    // Pages cut their blend texture out of the image by sample position; an
    // image of another size paints the wrong ground, so say so once.
    if (terrain == nullptr || layers == nullptr)
        return;
    const Image& image = layers->getImage();
    if (long(image.getWidth()) == terrain->getWidth() && long(image.getHeight()) == terrain->getHeight())
        return;
    LogManager::getSingleton().logMessage(
        "Terrain: layer image '" + layers->getName() + "' is " + std::to_string(image.getWidth()) + " x " +
        std::to_string(image.getHeight()) + " pixels, the heightmap " + std::to_string(terrain->getWidth()) +
        " x " + std::to_string(terrain->getHeight()) + " samples; pages outside it show the whole image");
}

void TerrainPager::setAmbient(const ColourValue& colour)
{
    ambient = colour;
    if (distant)
        distant->setAmbient(colour);
}

void TerrainPager::setHaze(const GroundHaze& h)
{
    // Unchanged haze stops here, so calling this repeatedly with the same fog does not touch the
    // pages.
    if (h == haze)
        return;
    haze = h;
    for (TerrainPage* page : pages)
        page->setHaze(haze);
    if (distant)
        distant->setHaze(haze);
}

void TerrainPager::updateView(const Vector3& viewer)
{
    if (terrain == nullptr || layers == nullptr)
        return;
    // Built on first use, since it needs both data objects; ambient and haze set before that are
    // handed over here.
    if (!distant)
    {
        distant = std::make_unique<DistantTerrain>(rootNode, terrain, layers, pageSize, samplesPerPage);
        distant->setAmbient(ambient);
        distant->setHaze(haze);
    }
    // The distant ground gets the viewer's height above the ground under it. Where heightAt finds
    // no ground, zero stands in and the viewer's own y is used.
    float ground = 0.0f;
    if (!getGround().heightAt(viewer.x, viewer.z, ground))
        ground = 0.0f;
    distant->update(viewer, viewer.y - ground, pages);
}

// Gives a page its colours and size before add creates its engine objects. Null when add fails;
// nothing records the failure, so followViewer tries that cell again after a later change of
// centre.
TerrainPage* TerrainPager::createPage(int i, int j)
{
    TerrainPage* page = new TerrainPage(rootNode, terrain, layers, showBoundingBoxes);
    page->setAmbient(ambient);
    page->setHaze(haze);
    page->setPlainSize(pageSize, samplesPerPage);
    if (page->add(i, j) >= 0)
        return page;
    delete page;
    return nullptr;
}

int TerrainPager::followViewer(Vector3 position)
{
    const TerrainMath::Cell centre = TerrainMath::centrePage(position.x, position.z, pageSize);
    if (float(centre.a) == centreX && float(centre.b) == centreZ)
        return 1;
    // Stored before any page is made or removed, because removeOldPlanes measures distances from
    // this centre.
    centreX = float(centre.a);
    centreZ = float(centre.b);

    try
    {
        for (const TerrainMath::Cell& cell : TerrainMath::pagesInDisc(centre.a, centre.b, pageRadius))
        {
            if (findPlaneOnList(cell.a, cell.b))
                continue;
            if (TerrainPage* page = createPage(cell.a, cell.b))
                pages.push_back(page);
        }
    }
    catch (const Exception& e)
    {
        // An engine exception ends the pass: pages already listed stay, and removal of far ones
        // waits until the centre page changes again.
        LogManager::getSingleton().logMessage(exceptionText(e));
        return 1;
    }
    removeOldPlanes();
    return 1;
}

void TerrainPager::removeOldPlanes()
{
    // Pages load within pageRadius but go only beyond twice that, so a viewer crossing back and
    // forth over a page border does not rebuild them. With radius 5 and the centre moved from
    // column 0 to 6 in the same row, page -4 is 10 away and stays, while page -5 is 11 away and
    // goes.
    const float removal = 2.0f * pageRadius;
    for (auto it = pages.begin(); it != pages.end();)
    {
        if (getDistanceToPlayerPos((*it)->getI(), (*it)->getJ()) > removal)
        {
            delete *it;
            it = pages.erase(it);
        }
        else
            ++it;
    }
}

// Leaves the remembered centre alone, so followViewer loads nothing again until the viewer's
// centre page changes.
void TerrainPager::removeAllPlanes()
{
    while (!pages.empty())
    {
        delete pages.front();
        pages.pop_front();
    }
}

void TerrainPager::refreshSamples(long x0, long y0, long x1, long y1, bool geometry)
{
    // An empty rectangle or a missing heightmap ends here, before the revision is counted or the
    // listener told.
    if (terrain == nullptr || x1 <= x0 || y1 <= y0)
        return;
    if (geometry)
        ++heightsRevision;
    // The distant ground and the listener get the rectangle as passed in; the widening below is
    // for the pages alone.
    if (distant)
        distant->refresh(x0, y0, x1, y1, geometry);
    if (refreshListener)
        refreshListener(x0, y0, x1, y1, geometry);
    // a sample's normal is read from its neighbours: the vertices beside a
    // changed sample shade anew
    if (geometry)
    {
        --x0, --y0, ++x1, ++y1;
    }
    try
    {
        for (TerrainPage* page : pages)
        {
            // a page's vertices run over samples first .. first + samplesPerPage
            // (its far edge is the next page's first; a refresh writes the
            // vertices' heights only, so it reads no sample beyond)
            const long c0 = TerrainMath::firstSample(page->getI(), samplesPerPage, terrain->getWidth());
            const long r0 = TerrainMath::firstSample(page->getJ(), samplesPerPage, terrain->getHeight());
            // The rectangle's end is exclusive but a page's last vertex is inclusive, hence >= on
            // one side and < on the other. Take a page with first sample 0 and 50 samples, so
            // vertices 0 to 50. A height change at column 51 widens to 50..52 and refreshes it,
            // for the normal at vertex 50; a paint change at 51 is not widened and skips it.
            if (c0 >= x1 || c0 + samplesPerPage < x0 || r0 >= y1 || r0 + samplesPerPage < y0)
                continue;
            if (geometry)
                page->refresh();
            else
                page->refreshMaterial(CellRect{x0, y0, x1, y1});
        }
    }
    catch (const Exception& e)
    {
        LogManager::getSingleton().logMessage(exceptionText(e));
    }
}

void TerrainPager::showPageBoxes(bool show)
{
    showBoundingBoxes = show;
    for (TerrainPage* page : pages)
        page->setBoundingBox(show);
}

bool TerrainPager::findPlaneOnList(int i, int j) const
{
    return getPlaneFromList(i, j) != nullptr;
}

TerrainPage* TerrainPager::getPlaneFromList(int i, int j) const
{
    for (TerrainPage* page : pages)
        if (page->getI() == i && page->getJ() == j)
            return page;
    return nullptr;
}

float TerrainPager::getDistanceToPlayerPos(int i, int j) const
{
    return TerrainMath::pageDistance(centreX, centreZ, i, j);
}

// Reads the heightmap without a check, so call it only once one is loaded. The result is
// fractional, between samples.
Vector2 TerrainPager::getPixeltoVertexCoords(float x, float z) const
{
    return Vector2(TerrainMath::worldToSample(x, pageSize, samplesPerPage, terrain->getWidth()),
                   TerrainMath::worldToSample(z, pageSize, samplesPerPage, terrain->getHeight()));
}

// Describes the heightmap as it is now; fetch it anew after loadTerrain. With the default 1000
// units and 50 samples per page, samples lie 20 units apart.
GroundSurface TerrainPager::getGround() const
{
    GroundSurface ground;
    if (terrain == nullptr)
        return ground;
    ground.grid = terrain->getTerrainDataPtr();
    ground.width = terrain->getWidth();
    ground.height = terrain->getHeight();
    ground.pageSize = pageSize;
    ground.samplesPerPage = samplesPerPage;
    return ground;
}

bool TerrainPager::groundCeiling(float x, float z, float& height) const
{
    // Infinite or NaN coordinates must stop here, as converting them to long below is undefined.
    if (terrain == nullptr || !std::isfinite(x) || !std::isfinite(z))
        return false;
    const Vector2 sample = getPixeltoVertexCoords(x, z);
    // The cast drops the fraction, giving the cell's lower corner: sample (10.7, 4.2) looks at
    // columns 10 and 11, rows 4 and 5.
    const long column = long(sample.x);
    const long row = long(sample.y);
    bool found = false;
    for (long dy = 0; dy <= 1; ++dy)
        for (long dx = 0; dx <= 1; ++dx)
        {
            // Corners past the border are skipped, so a point in the last column is judged by the
            // corners that exist.
            if (!TerrainMath::insideGrid(column + dx, row + dy, terrain->getWidth(), terrain->getHeight()))
                continue;
            const float h = TerrainMath::sampleHeight(terrain->getPixel(column + dx, row + dy));
            // The first corner found sets the height and later ones can only raise it; when none
            // is found the caller's value stays untouched.
            height = found ? std::max(height, h) : h;
            found = true;
        }
    return found;
}

// Changes only the heightmap or image data; the ground shows it after refreshSamples is called for
// the stamped rectangle.
void TerrainPager::stamp(long column, long row, const Brush& brush)
{
    const long radius = brush.size;
    const int strength = brush.strength;
    const int selectedLayer = brush.layer;
    if (radius < 0)
        return;
    const bool painting = selectedLayer != 0;
    // Each kind of stamp needs only its own data: painting works without a heightmap, sculpting
    // without a layer image.
    if (painting ? layers == nullptr : terrain == nullptr)
        return;

    if (!painting)
    {
        BrushTools::stamp(terrain->getTerrainDataPtr(), terrain->getWidth(), terrain->getHeight(), column, row, radius,
                          strength, brush.tool, brush.falloff, brush.parameters);
        return;
    }

    Image& image = layers->getImage();
    const long width = long(image.getWidth());
    const long height = long(image.getHeight());
    // Layers 1..3 are the red, green and blue channels.
    const int channel = selectedLayer <= 3 ? ImageCut::channelByte(image.getFormat(), selectedLayer - 1) : -1;
    // A negative channel, from a format without a usable byte or from a layer above 3, falls
    // through to the slower loop over colours.
    if (channel >= 0)
    {
        // The layer image's own bytes, as the colour get and set below would
        // change them, without their conversions per pixel.
        BrushTools::paintStamp(image.getData(), width, height, PixelUtil::getNumElemBytes(image.getFormat()),
                               size_t(channel), column, row, radius, strength, brush.falloff);
        return;
    }
    const float gain = TerrainMath::paintGain(strength);
    // Both ends are inclusive: radius 3 around column 40 covers 37 to 43, which refreshSamples
    // takes as x0 = 37, x1 = 44. Radius 0 visits the centre pixel alone.
    for (long y = row - radius; y <= row + radius; ++y)
    {
        for (long x = column - radius; x <= column + radius; ++x)
        {
            const long dx = x - column;
            const long dy = y - row;
            // Cuts the square down to the disc and to the image, so a stamp may hang over the
            // border.
            if (!TerrainMath::inDisc(dx, dy, radius) || !TerrainMath::insideGrid(x, y, width, height))
                continue;
            // The fall-off takes the squared distance, 25 for an offset of (3, 4), which saves a
            // square root per pixel.
            const float f = BrushTools::paintWeight(brush.falloff, dx * dx + dy * dy, radius);
            ColourValue colour = image.getColourAt(x, y, 0);
            if (selectedLayer == 1)
                colour.r = TerrainMath::paintChannel(colour.r, f, gain);
            else if (selectedLayer == 2)
                colour.g = TerrainMath::paintChannel(colour.g, f, gain);
            else if (selectedLayer == 3)
                colour.b = TerrainMath::paintChannel(colour.b, f, gain);
            image.setColourAt(colour, x, y, 0);
        }
    }
}

// Call once per scene manager: entity and node names must be unique there, and Ogre throws on a
// second "sphare" or "SphereNode".
void TerrainPager::createPointer()
{
    SceneManager* sm = rootNode->getCreator();
    Entity* sphere = sm->createEntity("sphare", "sphere.mesh", RGN_AUTODETECT);
    sphere->setCastShadows(false);
    // Sets the query flag so that scene queries can include or skip the pointer sphere by their
    // mask.
    sphere->setQueryFlags(OBSTACLE_QUERY_FLAG);
    sphere->setMaterialName("Template/Red50", RGN_AUTODETECT);

    pointerNode = rootNode->createChildSceneNode("SphereNode", Vector3::ZERO, Quaternion::IDENTITY);
    pointerNode->attachObject(sphere);
    pointerNode->setScale(15, 15, 15);
    pointerNode->setPosition(0, 0, 0);
}

} // namespace kafle
