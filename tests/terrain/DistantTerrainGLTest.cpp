// The ground drawn under GL with its levels of detail: no gap between pieces
// of different detail, wherever the viewer goes. Needs an X display (label
// "gl").

#include "support/GlOgre.h"
#include "support/HeadlessOgre.h"

#include "terrain/Brush.h"
#include "terrain/DistantTerrain.h"
#include "terrain/TerrainChunk.h"
#include "terrain/Heightmap.h"
#include "terrain/TerrainPager.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgrePass.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

using namespace kafle;

namespace
{
const int mapSize = 1024;

// A rough 1024 x 1024 map (ridges and a saw-tooth that no coarse piece can
// follow, so that any gap between pieces opens), a plain layer image, the
// pager, and a camera drawing into a texture whose background is magenta:
// every magenta pixel where the ground fills the view is a hole in it.
class DistantTerrainGL : public GlOgre
{
protected:
    void SetUp() override
    {
        GlOgre::SetUp();
        if (HasFatalFailure())
            return;
        std::string pattern = (std::filesystem::temp_directory_path() / "kafle-lod-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        {
            std::vector<int16_t> heights(size_t(mapSize) * mapSize);
            for (int r = 0; r < mapSize; ++r)
                for (int c = 0; c < mapSize; ++c)
                    heights[size_t(r) * mapSize + c] =
                        int16_t(1500 * std::sin(c * 0.031) * std::cos(r * 0.027) + ((c * 7 + r * 3) % 11) * 40);
            std::ofstream file(folder + "/mapa.bin", std::ios::binary);
            file.write(reinterpret_cast<const char*>(heights.data()), std::streamsize(heights.size() * 2));
        }
        Ogre::Image layerImage(Ogre::PF_BYTE_RGB, mapSize, mapSize);
        std::memset(layerImage.getData(), 0, layerImage.getSize());
        for (size_t i = 1; i < layerImage.getSize(); i += 3)
            layerImage.getData()[i] = 200;
        layerImage.save(folder + "/terrain.png");

        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(folder, "FileSystem", "General");
        groups.addResourceLocation(worldPath("Media/materials"), "FileSystem", "General");
        groups.addResourceLocation(worldPath("Media/textures"), "FileSystem", "General");
        groups.initialiseAllResourceGroups();

        pager = std::make_unique<TerrainPager>(sceneManager->getRootSceneNode()->createChildSceneNode("Kafle"));
        pager->loadTerrain("mapa.bin", mapSize, mapSize);
        pager->loadLayers("terrain.png");

        camera = sceneManager->createCamera("LodCamera");
        cameraNode = sceneManager->getRootSceneNode()->createChildSceneNode();
        cameraNode->attachObject(camera);
        camera->setNearClipDistance(25);
        camera->setFarClipDistance(100000);
        camera->setAspectRatio(4.0f / 3.0f);
        target = Ogre::TextureManager::getSingleton().createManual(
            "LodTarget", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, 320, 240, 0, Ogre::PF_BYTE_RGBA,
            Ogre::TU_RENDERTARGET);
        Ogre::RenderTexture* rt = target->getBuffer()->getRenderTarget();
        Ogre::Viewport* viewport = rt->addViewport(camera);
        viewport->setBackgroundColour(Ogre::ColourValue(1, 0, 1));
        viewport->setOverlaysEnabled(false);
        sceneManager->setAmbientLight(Ogre::ColourValue(0.5, 0.5, 0.5));
    }

    void TearDown() override
    {
        pager.reset();
        target.reset();
        GlOgre::TearDown();
        if (!folder.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }

    // Draws the view from `eye` looking along `yaw` (about +y) and down by
    // `pitch` degrees; the number of background pixels.
    size_t holes(const Ogre::Vector3& eye, float yaw, float pitch)
    {
        cameraNode->setPosition(eye);
        cameraNode->setOrientation(Ogre::Quaternion(Ogre::Degree(yaw), Ogre::Vector3::UNIT_Y) *
                                   Ogre::Quaternion(Ogre::Degree(-pitch), Ogre::Vector3::UNIT_X));
        pager->followViewer(eye);
        pager->updateView(eye);
        Ogre::RenderTexture* rt = target->getBuffer()->getRenderTarget();
        rt->update();
        Ogre::Image shot(Ogre::PF_BYTE_RGBA, 320, 240);
        rt->copyContentsToMemory(Ogre::Box(0, 0, 320, 240), shot.getPixelBox());
        size_t count = 0;
        for (uint32_t y = 0; y < 240; ++y)
            for (uint32_t x = 0; x < 320; ++x)
            {
                const Ogre::ColourValue c = shot.getColourAt(x, y, 0);
                count += c.r > 0.95f && c.g < 0.05f && c.b > 0.95f;
            }
        if (count > 0 && std::getenv("KAFLE_LOD_SHOTS"))
            shot.save(std::string(std::getenv("KAFLE_LOD_SHOTS")) + "/hole-" + std::to_string(shots++) + ".png");
        return count;
    }

    std::string folder;
    std::unique_ptr<TerrainPager> pager;
    Ogre::Camera* camera = nullptr;
    Ogre::SceneNode* cameraNode = nullptr;
    Ogre::TexturePtr target;
    int shots = 0;
};

} // namespace

// Looking down across the map from low and high, while moving across pages
// and levels of detail, the ground fills the view: no pixel of background
// shows through a seam between pieces of different detail.
TEST_F(DistantTerrainGL, NoGapsBetweenPiecesOfDifferentDetail)
{
    // every place looks down steeply enough that the view ends on the map
    for (int step = 0; step < 24; ++step)
    {
        const float t = float(step) / 23.0f;
        Ogre::Vector3 eye(-6000 + 9000 * t, 0, 3000 - 7000 * t);
        float ground = 0;
        ASSERT_TRUE(pager->getGround().heightAt(eye.x, eye.z, ground));
        eye.y = ground + 300 + 2500 * std::fabs(std::sin(t * 7));
        for (float yaw : {0.0f, 135.0f, 250.0f})
        {
            EXPECT_EQ(holes(eye, yaw, 55.0f), 0u) << "at " << eye << " looking " << yaw;
        }
        EXPECT_GT(pager->getDistantTerrain()->shownChunks(), 0u);
    }
}

// Paint far from the viewer reaches the blend textures of the chunks that
// show it at once, through the layer image's reduced copies: the red weight
// of every chunk's texel over the painted disc's middle rises.
TEST_F(DistantTerrainGL, PaintReachesTheDistantChunksBlend)
{
    const Ogre::Vector3 eye(0, 30000, 0);
    holes(eye, 0, 80);
    const DistantTerrain* distant = pager->getDistantTerrain();
    ASSERT_GT(distant->shownChunks(), 0u);
    auto redAt = [&](long column, long row) {
        // the red weight each shown chunk's texture has over the sample
        std::vector<float> reds;
        for (const LodTile& t : distant->lod().tiles())
        {
            const TerrainChunk* chunk = distant->findChunk(t.level, t.a, t.b);
            if (!chunk)
                continue;
            const ChunkPlacement& p = chunk->getPlacement();
            const long span = p.step * p.cells;
            if (column < p.firstColumn || column >= p.firstColumn + span || row < p.firstRow ||
                row >= p.firstRow + span)
                continue;
            Ogre::TexturePtr blend = chunk->getEntity()->getSubEntity(0)->getMaterial()->getTechnique(0)->getPass(0)
                                         ->getTextureUnitState(0)->_getTexturePtr();
            Ogre::Image pixels(blend->getFormat(), blend->getWidth(), blend->getHeight());
            blend->getBuffer()->blitToMemory(pixels.getPixelBox());
            const long x = long(std::floor((column + 0.5) / p.blend.block)) - (p.blend.originX - 1);
            const long y = long(std::floor((row + 0.5) / p.blend.block)) - (p.blend.originY - 1);
            reds.push_back(pixels.getColourAt(size_t(x), size_t(y), 0).r);
        }
        return reds;
    };
    const std::vector<float> before = redAt(700, 300);
    ASSERT_FALSE(before.empty()) << "a chunk shows the place";
    kafle::Brush brush;
    brush.layer = 1;
    brush.size = 60;
    brush.strength = 100;
    for (int i = 0; i < 8; ++i)
        pager->stamp(700, 300, brush);
    pager->refreshSamples(640, 240, 761, 361, false);
    const std::vector<float> after = redAt(700, 300);
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < after.size(); ++k)
        EXPECT_GT(after[k], before[k] + 0.3f) << "chunk " << k;
}
