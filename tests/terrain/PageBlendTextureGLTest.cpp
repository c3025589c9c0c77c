// Paint strokes under GL: each page's blend texture takes its new cut of the
// layer image in place. Needs an X display (label "gl").

#include "support/GlOgre.h"
#include "support/HeadlessOgre.h"

#include "terrain/LayerImage.h"
#include "terrain/PageId.h"
#include "terrain/TerrainPage.h"
#include "terrain/TerrainPager.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreMesh.h>
#include <OgreSubMesh.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

using namespace kafle;

namespace
{

const int mapSize = 1000;

// The GL render system in a hidden window, a scratch folder holding a flat
// heightmap and a layer image whose every pixel differs from its neighbours
// (so a cut one sample off shows), the default world's programs and ground
// textures, and the pager with its 69 pages around the origin.
class PageBlendTextureGL : public GlOgre
{
protected:
    void SetUp() override
    {
        GlOgre::SetUp();
        if (HasFatalFailure())
            return;
        scene = sceneManager;

        std::string pattern = (std::filesystem::temp_directory_path() / "kafle-blend-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        {
            std::ofstream heights(folder + "/mapa.bin", std::ios::binary);
            const std::vector<char> zeros(size_t(mapSize) * mapSize * 2, 0);
            heights.write(zeros.data(), std::streamsize(zeros.size()));
        }
        Ogre::Image layerImage(Ogre::PF_BYTE_RGB, mapSize, mapSize);
        unsigned char* pixel = layerImage.getData();
        for (int y = 0; y < mapSize; ++y)
            for (int x = 0; x < mapSize; ++x, pixel += 3)
            {
                pixel[0] = static_cast<unsigned char>(x * 7 + y);
                pixel[1] = static_cast<unsigned char>(y * 3 + 40);
                pixel[2] = static_cast<unsigned char>(x + y * 5);
            }
        layerImage.save(folder + "/terrain.png");

        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(folder, "FileSystem", "General");
        groups.addResourceLocation(worldPath("Media/materials"), "FileSystem", "General");
        groups.addResourceLocation(worldPath("Media/textures"), "FileSystem", "General");
        groups.initialiseAllResourceGroups();

        pager.reset(new kafle::TerrainPager(scene->getRootSceneNode()->createChildSceneNode()));
        pager->loadTerrain("mapa.bin", mapSize, mapSize);
        pager->loadLayers("terrain.png");
        pager->followViewer(Ogre::Vector3(0, 0, 0));
        layers = pager->getLayerImage();
        ASSERT_NE(layers, nullptr);
    }

    void TearDown() override
    {
        pager.reset();
        GlOgre::TearDown();
        if (!folder.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }

    // A stroke as the editor makes it: the disc on the layer image, then the
    // pages that show the disc's samples.
    void stroke(int layer, long column, long row, long radius, int strength)
    {
        kafle::Brush brush;
        brush.layer = layer;
        brush.size = radius;
        brush.strength = strength;
        pager->stamp(column, row, brush);
        pager->refreshSamples(column - radius, row - radius, column + radius + 1, row + radius + 1, layer == 0);
    }

    static Ogre::TexturePtr blendTexture(const kafle::TerrainPage* page)
    {
        return Ogre::TextureManager::getSingleton().getByName("AlphaBlendTexture" + page->getId()->name,
                                                              Ogre::RGN_DEFAULT);
    }

    // The page's cut of the layer image as it is now.
    Ogre::Image cutOf(const kafle::TerrainPage* page) const
    {
        return layers->getCropImage(unsigned(page->getId()->firstColumn), unsigned(page->getId()->firstRow),
                                    50, 50);
    }

    // The texture's pixels read back from GL in the given image's format and
    // size, and whether they equal that image byte for byte.
    static ::testing::AssertionResult holds(const Ogre::TexturePtr& texture, const Ogre::Image& expected)
    {
        Ogre::Image back(expected.getFormat(), expected.getWidth(), expected.getHeight());
        texture->getBuffer()->blitToMemory(back.getPixelBox());
        const unsigned char* a = back.getData();
        const unsigned char* b = expected.getData();
        const size_t bpp = Ogre::PixelUtil::getNumElemBytes(expected.getFormat());
        for (uint32_t y = 0; y < expected.getHeight(); ++y)
            for (uint32_t x = 0; x < expected.getWidth(); ++x)
            {
                const size_t at = (size_t(y) * expected.getWidth() + x) * bpp;
                if (std::memcmp(a + at, b + at, bpp) != 0)
                    return ::testing::AssertionFailure()
                           << texture->getName() << " differs at texel (" << x << ", " << y << "): "
                           << int(a[at]) << "," << int(a[at + 1]) << "," << int(a[at + 2]) << " instead of "
                           << int(b[at]) << "," << int(b[at + 1]) << "," << int(b[at + 2]);
            }
        return ::testing::AssertionSuccess();
    }

    static size_t registered(Ogre::ResourceManager& manager, const std::string& name)
    {
        size_t n = 0;
        for (const auto& r : manager.getResourceIterator())
            n += r.second->getName() == name;
        return n;
    }

    Ogre::SceneManager* scene = nullptr;
    std::string folder;
    std::unique_ptr<kafle::TerrainPager> pager;
    LayerImage* layers = nullptr;
};

struct PageObjects
{
    Ogre::Material* material;
    Ogre::Texture* texture;
};

TEST_F(PageBlendTextureGL, StrokesWriteTheNewCutIntoTheSameMaterialAndTexture)
{
    // The 3 x 3 pages a stroke at sample (550, 550), the corner shared by
    // pages (0, 0), (1, 0), (0, 1) and (1, 1), refreshes.
    std::map<kafle::TerrainPage*, PageObjects> before;
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j)
        {
            kafle::TerrainPage* page = pager->getPlaneFromList(i, j);
            ASSERT_NE(page, nullptr) << i << ", " << j;
            ASSERT_TRUE(page->getMaterial());
            ASSERT_TRUE(blendTexture(page));
            EXPECT_EQ(blendTexture(page)->getNumMipmaps(), 0u);
            EXPECT_TRUE(holds(blendTexture(page), cutOf(page))) << "as created";
            before[page] = {page->getMaterial().get(), blendTexture(page).get()};
        }

    kafle::TerrainPage* corner = pager->getPlaneFromList(0, 0);
    const Ogre::Image unpainted = cutOf(corner);
    // Two strokes on different layers and spots; each time every refreshed
    // page must show its current cut, edge texels included.
    const struct
    {
        int layer;
        long column, row, radius;
        int strength;
    } strokes[] = {{2, 550, 550, 10, 40}, {3, 545, 560, 20, -40}};
    for (const auto& s : strokes)
    {
        SCOPED_TRACE(s.layer);
        stroke(s.layer, s.column, s.row, s.radius, s.strength);
        for (const auto& [page, objects] : before)
        {
            SCOPED_TRACE(page->getId()->name);
            EXPECT_EQ(page->getMaterial().get(), objects.material) << "material rebuilt";
            EXPECT_EQ(blendTexture(page).get(), objects.texture) << "texture rebuilt";
            EXPECT_EQ(page->getEntity()->getSubEntity(0)->getMaterial().get(), objects.material);
            EXPECT_EQ(registered(Ogre::MaterialManager::getSingleton(), "Mat" + page->getId()->name), 1u);
            EXPECT_EQ(registered(Ogre::TextureManager::getSingleton(), "AlphaBlendTexture" + page->getId()->name),
                      1u);
            EXPECT_TRUE(holds(blendTexture(page), cutOf(page)));
        }
    }
    EXPECT_FALSE(holds(blendTexture(corner), unpainted)) << "the strokes changed the corner page";
}

// What a page shows: its vertex buffer's bytes and its blend texture's
// texels as GL holds them.
struct PageContent
{
    std::vector<unsigned char> vertices;
    std::vector<unsigned char> texels;
    bool operator==(const PageContent& o) const { return vertices == o.vertices && texels == o.texels; }
};

PageContent contentOf(const kafle::TerrainPage* page)
{
    PageContent c;
    const Ogre::MeshPtr mesh = page->getEntity()->getMesh();
    const Ogre::SubMesh* sub = mesh->getSubMeshes().back();
    const Ogre::VertexData* data = sub->useSharedVertices ? mesh->sharedVertexData : sub->vertexData;
    const Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(
        data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION)->getSource());
    c.vertices.resize(buffer->getSizeInBytes());
    buffer->readData(0, c.vertices.size(), c.vertices.data());
    const Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().getByName(
        "AlphaBlendTexture" + page->getId()->name, Ogre::RGN_DEFAULT);
    Ogre::Image back(Ogre::PF_BYTE_RGB, texture->getWidth(), texture->getHeight());
    texture->getBuffer()->blitToMemory(back.getPixelBox());
    c.texels.assign(back.getData(), back.getData() + back.getSize());
    return c;
}

// A stamp refreshes only the pages that show a sample of its disc, and of a
// page's blend texture only the stamped pixels. Proof that the picture is
// the same as with every page rebuilt: after the stamp, each page of the
// 3 x 3 block around it holds what a full rebuild of its heights and blend
// texture then gives; pages the disc misses are not refreshed at all.
TEST_F(PageBlendTextureGL, TouchedPagesRefreshEqualsAFullRebuild)
{
    const BrushTools::Falloff Linear = BrushTools::Falloff::Linear, Constant = BrushTools::Falloff::Constant;
    const struct
    {
        int layer;
        long column, row, radius;
        int strength;
        const char* where;
        BrushTools::Falloff falloff;
    } stamps[] = {
        {0, 525, 525, 10, 90, "sculpt inside one page", Linear},
        {0, 550, 550, 10, -60, "sculpt on a corner of four pages", Linear},
        {0, 500, 530, 20, 70, "sculpt across a page edge", Linear},
        {0, 505, 505, 40, 50, "sculpt wider than a page", Linear},
        {0, 539, 530, 10, 80, "sculpt ending one sample before the next page", Linear},
        {0, 560, 525, 10, 80, "sculpt reaching back to the last vertex of the page before", Constant},
        {2, 525, 525, 10, 90, "paint inside one page", Linear},
        {2, 550, 550, 10, 60, "paint on a corner of four pages", Linear},
        {3, 500, 530, 20, -70, "paint across a page edge", Linear},
        {1, 505, 505, 40, 50, "paint wider than a page", Linear},
        {2, 539, 530, 10, 80, "paint ending one sample before the next page", Linear},
        {2, 559, 530, 10, 80, "paint reaching back to the last texel of the page before", Constant},
    };
    for (const auto& s : stamps)
    {
        SCOPED_TRACE(s.where);
        const bool heights = s.layer == 0;
        const int pi = int((s.column - 500) / 50), pj = int((s.row - 500) / 50);
        std::map<kafle::TerrainPage*, PageContent> before;
        for (int i = pi - 1; i <= pi + 1; ++i)
            for (int j = pj - 1; j <= pj + 1; ++j)
            {
                kafle::TerrainPage* page = pager->getPlaneFromList(i, j);
                ASSERT_NE(page, nullptr) << i << ", " << j;
                before[page] = contentOf(page);
            }

        kafle::Brush brush;
        brush.layer = s.layer;
        brush.falloff = s.falloff;
        brush.size = s.radius;
        brush.strength = s.strength;
        pager->stamp(s.column, s.row, brush);
        pager->refreshSamples(s.column - s.radius, s.row - s.radius, s.column + s.radius + 1,
                              s.row + s.radius + 1, heights);
        std::map<kafle::TerrainPage*, PageContent> touched;
        int missed = 0;
        for (const auto& entry : before)
        {
            touched[entry.first] = contentOf(entry.first);
            const PageId* id = entry.first->getId();
            // the page shows samples first .. first + 50 (its far edge is the next page's first)
            const bool showsDisc = s.column + s.radius >= id->firstColumn && s.column - s.radius <= id->firstColumn + 50 &&
                                   s.row + s.radius >= id->firstRow && s.row - s.radius <= id->firstRow + 50;
            if (!showsDisc)
            {
                ++missed;
                EXPECT_TRUE(touched[entry.first] == entry.second) << id->name << " changed without showing the disc";
            }
        }
        EXPECT_GT(missed, 0) << "every page of the block showed the disc: the case proves nothing";

        for (const auto& entry : before)
        {
            if (heights)
                entry.first->refresh();
            else
                entry.first->refreshMaterial();
        }
        for (const auto& entry : before)
        {
            const PageContent rebuilt = contentOf(entry.first);
            EXPECT_TRUE(touched[entry.first].vertices == rebuilt.vertices) << entry.first->getId()->name;
            EXPECT_TRUE(touched[entry.first].texels == rebuilt.texels) << entry.first->getId()->name;
        }
        bool changed = false;
        for (const auto& entry : before)
            changed = changed || !(touched[entry.first] == entry.second);
        EXPECT_TRUE(changed) << "the stamp changed nothing to see";
    }
}

// The in-place write keeps the material's shape and still takes the page's
// ambient colour, which the rebuild used to set.
TEST_F(PageBlendTextureGL, InPlaceWriteKeepsTheMaterialShapeAndTakesTheAmbient)
{
    kafle::TerrainPage* page = pager->getPlaneFromList(0, 0);
    ASSERT_NE(page, nullptr);
    const Ogre::ColourValue ambient(0.2f, 0.4f, 0.6f, 1);
    page->setAmbient(ambient);
    page->refreshMaterial();

    const Ogre::Technique* technique = page->getMaterial()->getTechnique(0);
    ASSERT_EQ(technique->getNumPasses(), 2u);
    EXPECT_EQ(technique->getPass(1)->getAmbient(), ambient);
    const Ogre::Pass* blend = technique->getPass(0);
    ASSERT_EQ(blend->getNumTextureUnitStates(), 4u);
    const Ogre::TextureUnitState* unit = blend->getTextureUnitState(0);
    EXPECT_EQ(unit->getTextureName(), "AlphaBlendTexture" + page->getId()->name);
    EXPECT_EQ(unit->getTextureAddressingMode().u, Ogre::TAM_CLAMP);
    EXPECT_FLOAT_EQ(unit->getTextureRotate().valueRadians(), 3.1415f);
    EXPECT_EQ(blend->getTextureUnitState(3)->getTextureName(), "grass_1024.jpg");
}

// A layer image that no longer covers the page gives a cut of another size
// (the whole image): the page rebuilds its material and texture.
TEST_F(PageBlendTextureGL, CutOfAnotherSizeRebuildsMaterialAndTexture)
{
    kafle::TerrainPage* page = pager->getPlaneFromList(4, 0);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getId()->firstColumn, 700);
    const Ogre::Material* old = page->getMaterial().get();

    layers->getImage().resize(720, 720);
    page->refreshMaterial();

    ASSERT_TRUE(page->getMaterial());
    EXPECT_NE(page->getMaterial().get(), old);
    EXPECT_EQ(page->getEntity()->getSubEntity(0)->getMaterial(), page->getMaterial());
    const Ogre::TexturePtr texture = blendTexture(page);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getWidth(), 720u);
    EXPECT_TRUE(holds(texture, layers->getImage()));
}

} // namespace
