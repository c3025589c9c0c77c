/*
 * Places terrain pages on a small in-memory heightmap and checks the meshes, scene objects,
 * materials and log lines they leave behind. The fixture owns the heightmap, the optional layer
 * image and the pages; makePage wires them together and adds the page, and helpers read the
 * finished mesh back for comparison with the samples. Page (i, j) starts at column 500 + 50 * i
 * and row 500 + 50 * j, with 20 world units between samples. Pages keep pointers to the heightmap,
 * layer image and root node, so they have to be destroyed before any of these.
 */
#include "TerrainWorld.h"

#include "terrain/ChunkGeometry.h"
#include "terrain/GroundSurface.h"
#include "terrain/LayerImage.h"
#include "terrain/TerrainPage.h"
#include "terrain/Heightmap.h"

#include <OgreEntity.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

using namespace kafle;

// A 1000 x 1000 heightmap in memory and the terrain root node "Kafle".
class Page : public TerrainWorld
{
protected:
    // The base sets up the scene manager that the root node comes from, so it runs first. Tests
    // that set no heights count on the fresh map being flat at 0.
    void SetUp() override
    {
        TerrainWorld::SetUp();
        terrain.setMapSize(1000, 1000);
        root = sceneManager->getRootSceneNode()->createChildSceneNode("Kafle");
    }
    void TearDown() override
    {
        // Pages go first: deleting them takes their nodes, entities, meshes and materials out of
        // the engine, which must still be running, and they still point at the layer image.
        pages.clear();
        layers.reset();
        TerrainWorld::TearDown();
    }

    // The fixture keeps the page even when add fails, so a test can still look at its id. The
    // returned pointer stays good until pages.clear(), since growing the vector moves the owners
    // and not the pages. Without a layer image the page gets a null one, so tests about materials
    // must set layers beforehand.
    kafle::TerrainPage* makePage(int i, int j, int* result = nullptr)
    {
        pages.emplace_back(new kafle::TerrainPage(root, &terrain, layers.get(), false));
        kafle::TerrainPage* page = pages.back().get();
        // 1000 units and 50 samples a page; add depends on this size for the page's place and
        // name, so it is set first.
        page->setPlainSize(1000, 50);
        const int r = page->add(i, j);
        if (result)
            *result = r;
        return page;
    }

    // Page bounds with the engine's padding taken off.
    static std::pair<float, float> heightBounds(const kafle::TerrainPage* page)
    {
        const Ogre::AxisAlignedBox& box = page->getEntity()->getMesh()->getBounds();
        const float f = Ogre::MeshManager::getSingleton().getBoundsPaddingFactor();
        const float lo = box.getMinimum().y, hi = box.getMaximum().y;
        // padded = v -/+ f * (hi - lo) with hi - lo = (1 + 2f) * (max - min)
        const float extent = (hi - lo) / (1 + 2 * f);
        // With f = 0.01 and heights from 0 to 2 the stored box is -0.02 to 2.02: its height 2.04
        // divided by 1.02 gives 2 again, and moving each end in by 0.02 restores 0 and 2.
        return {lo + f * extent, hi - f * extent};
    }

    // A vertex of a page's mesh as the page left it: place, and the surface
    // normal the terrain programs shade with (texture coordinates set 1).
    struct PageVertex
    {
        Ogre::Vector3 position;
        Ogre::Vector3 surfaceNormal;
    };
    static std::vector<PageVertex> pageVertices(const kafle::TerrainPage* page)
    {
        // Offsets are looked up in the mesh's own declaration, so these tests do not depend on the
        // order of its elements. If set 1 is absent the surface normals are left unfilled.
        const Ogre::VertexData* data = page->getEntity()->getMesh()->sharedVertexData;
        const Ogre::VertexElement* position =
            data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
        const Ogre::VertexElement* surface =
            data->vertexDeclaration->findElementBySemantic(Ogre::VES_TEXTURE_COORDINATES, 1);
        Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(0);
        std::vector<unsigned char> bytes(buffer->getSizeInBytes());
        buffer->readData(0, bytes.size(), bytes.data());
        std::vector<PageVertex> out(data->vertexCount);
        for (size_t v = 0; v < out.size(); ++v)
        {
            const unsigned char* p = bytes.data() + v * buffer->getVertexSize();
            std::memcpy(out[v].position.ptr(), p + position->getOffset(), 12);
            if (surface)
                std::memcpy(out[v].surfaceNormal.ptr(), p + surface->getOffset(), 12);
        }
        return out;
    }
    // The heightmap as the ground's shared reader sees it.
    GroundSurface ground()
    {
        // Expected heights and normals come from this reader, so a page has to agree with it to
        // the last bit where tests compare exactly.
        GroundSurface g;
        g.grid = terrain.getTerrainDataPtr();
        g.width = terrain.getWidth();
        g.height = terrain.getHeight();
        return g;
    }
    // Heights that bend at every sample, from -700 to 100.
    void makeBumpy()
    {
        // The uneven pattern makes neighbouring samples differ, so that a vertex reading the
        // sample beside its own gets caught. Sample (500, 500) is 1 * 40 - 15 * 25 - 300 = -635.
        for (long row = 0; row < 1000; ++row)
            for (long column = 0; column < 1000; ++column)
                terrain.setPixel(column, row,
                                 int16_t(((column * 7 + row * 13) % 11) * 40 - ((column * row) % 17) * 25 - 300));
    }

    static constexpr size_t N = 51;          // vertices along a page's edge
    static constexpr size_t LATTICE = N * N; // the skirt's vertices follow

    Heightmap terrain;
    std::unique_ptr<LayerImage> layers;
    Ogre::SceneNode* root = nullptr;
    // Declared last and so destroyed first, ahead of the heightmap and layer image the pages point
    // to.
    std::vector<std::unique_ptr<kafle::TerrainPage>> pages;
};

TEST_F(Page, NamesPositionsAndTheMapEdge)
{
    // The name's x part is the first row, from j, and its y part the first column, from i: (0, -3)
    // gives x:350 and (1, 0) gives y:550. The node sits at the page's centre, 1000 * index + 500.
    // Index -10 starts on sample 0 and 9 on sample 950, the last that fit; -11 and 10 start off
    // the map and are refused.
    const struct
    {
        int i, j;
        int result;
        const char* name;
        Ogre::Vector3 node;
    } cases[] = {
        {0, 0, 1, "x:500y:500", {500, 0, 500}},
        {1, 0, 1, "x:500y:550", {1500, 0, 500}},
        {0, -3, 1, "x:350y:500", {500, 0, -2500}},
        {-10, 0, 1, "x:500y:0", {-9500, 0, 500}},
        {9, 9, 1, "x:950y:950", {9500, 0, 9500}},
        {-11, 0, -1, "x:500y:-50", {}},
        {10, 0, -1, "x:500y:1000", {}},
        {0, 10, -1, "x:1000y:500", {}},
    };
    for (const auto& c : cases)
    {
        int result = 0;
        kafle::TerrainPage* page = makePage(c.i, c.j, &result);
        EXPECT_EQ(result, c.result) << c.name;
        // The id is filled in before the page is refused, so its name can be checked for failed
        // pages too.
        ASSERT_NE(page->getId(), nullptr);
        EXPECT_EQ(page->getId()->name, c.name);
        // A refused page must leave no node, entity or mesh behind under its name.
        const bool made = c.result == 1;
        EXPECT_EQ(sceneManager->hasSceneNode(std::string("gr") + c.name), made) << c.name;
        EXPECT_EQ(sceneManager->hasEntity(std::string("GroundEntity") + c.name), made) << c.name;
        EXPECT_EQ(Ogre::MeshManager::getSingleton().resourceExists(std::string("ground") + c.name), made) << c.name;
        if (!made)
            continue;
        EXPECT_EQ(page->getNode()->getPosition(), c.node) << c.name;
        EXPECT_EQ(page->getNode()->getParentSceneNode(), root) << c.name;
        EXPECT_EQ(page->getEntity()->getQueryFlags(), 4u) << c.name;
        EXPECT_FALSE(page->getEntity()->getCastShadows()) << c.name;
        EXPECT_EQ(page->getEntity()->getParentSceneNode(), page->getNode()) << c.name;
    }
}

TEST_F(Page, VerticesTakeSignedHeightsAndTheEdgeReadsTheNeighbour)
{
    // Heights are signed: read as an unsigned 16-bit value, -1 would come out as 65535.
    terrain.setPixel(500, 500, -1);   // low-X, low-Z corner of page (0, 0)
    terrain.setPixel(525, 525, 1234); // centre
    // A page has 50 samples but 51 vertices a side, so its far edges show the first samples of the
    // next page.
    terrain.setPixel(550, 550, 300);  // first sample of page (1, 1)
    kafle::TerrainPage* page = makePage(0, 0);
    const std::vector<float> y = pageHeights(page);
    ASSERT_EQ(y.size(), LATTICE + 4 * N);
    // Grid vertex (50, 0) sits at local (-500, -500); (0, 50) at (+500, +500).
    EXPECT_EQ(y[50], -1.0f);
    // Row 25, column 25 is vertex 1300, at local (0, 0), which is sample 500 + 25 on both axes.
    EXPECT_EQ(y[25 * N + 25], 1234.0f);
    EXPECT_EQ(y[50 * N], 300.0f);
    const auto bounds = heightBounds(page);
    EXPECT_NEAR(bounds.first, -1.0f, 1e-2) << "the surface's, not the skirt's";
    EXPECT_NEAR(bounds.second, 1234.0f, 1e-2);

    // refresh re-reads the heightmap in place.
    terrain.setPixel(525, 525, -20);
    // The old peak of 1234 must be gone without the page being added again.
    page->refresh();
    EXPECT_EQ(pageHeights(page)[25 * N + 25], -20.0f);
}

// Every vertex of the lattice shows its own sample (its place over 20, from
// the page's low corner: none truncated to the sample before) with that
// sample's surface normal; a page's edge and its neighbour's show the same
// samples with the same normals, so that the light has no seam there.
TEST_F(Page, EveryVertexShowsItsSampleAndItsNormalAcrossPageEdges)
{
    // On flat ground wrong samples and untouched normals would both pass unnoticed.
    makeBumpy();
    const GroundSurface g = ground();
    kafle::TerrainPage* centre = makePage(0, 0);
    kafle::TerrainPage* east = makePage(1, 0);
    kafle::TerrainPage* north = makePage(0, 1);
    for (kafle::TerrainPage* page : {centre, east, north})
    {
        SCOPED_TRACE("page " + page->getId()->name);
        const std::vector<PageVertex> vertices = pageVertices(page);
        ASSERT_EQ(vertices.size(), LATTICE + 4 * N);
        for (size_t v = 0; v < LATTICE; ++v)
        {
            const PageVertex& p = vertices[v];
            // Columns grow with X although vertex numbers run against it: local x = 480 is (480 +
            // 500) / 20 = 49, column 549 for the page at 500. Rounding rather than truncating
            // keeps a quotient a hair below 49 from becoming 48.
            const long column = page->getId()->firstColumn + std::lround((p.position.x + 500) / 20);
            const long row = page->getId()->firstRow + std::lround((p.position.z + 500) / 20);
            ASSERT_EQ(p.position.y, g.sample(column, row)) << "vertex " << v << " on sample " << column << ", " << row;
            float normal[3];
            sampleNormal(g, column, row, 1, normal);
            // Compared exactly, so the page must compute its normals with the same arithmetic as
            // sampleNormal; a close approximation fails.
            ASSERT_EQ(p.surfaceNormal, Ogre::Vector3(normal)) << "vertex " << v;
            // The mesh is built with normals straight up, y = 1. A tilted unit normal has a
            // smaller y, which proves this one was written from the heights.
            ASSERT_LT(p.surfaceNormal.y, 1.0f) << "vertex " << v << ": not the flat build's";
        }
    }
    // the shared edges: column 550 (centre's +X edge, east's -X edge) and
    // row 550 (centre's +Z edge, north's -Z edge)
    const std::vector<PageVertex> c = pageVertices(centre), e = pageVertices(east), n = pageVertices(north);
    // Vertices are matched by place because one edge has different numbers in the two pages:
    // column 0 in one, column 50 in the other. The search stops at the lattice, as skirt vertices
    // share x and z with the edge. The failure is recorded without leaving the test, since the
    // lambda has to return a vertex.
    const auto find = [](const std::vector<PageVertex>& vertices, float x, float z) {
        for (size_t v = 0; v < LATTICE; ++v)
            if (vertices[v].position.x == x && vertices[v].position.z == z)
                return vertices[v];
        ADD_FAILURE() << "no vertex at " << x << ", " << z;
        return PageVertex();
    };
    for (size_t k = 0; k < N; ++k)
    {
        const float along = -500.0f + 20.0f * float(k);
        // Local x = 500 in the centre page and -500 in the east one are the same world place: 500
        // + 500 = 1500 - 500 = 1000.
        const PageVertex a = find(c, 500, along), b = find(e, -500, along);
        EXPECT_EQ(a.position.y, b.position.y) << "east edge, vertex " << k;
        EXPECT_EQ(a.surfaceNormal, b.surfaceNormal) << "east edge, vertex " << k;
        const PageVertex d = find(c, along, 500), f = find(n, along, -500);
        EXPECT_EQ(d.position.y, f.position.y) << "north edge, vertex " << k;
        EXPECT_EQ(d.surfaceNormal, f.surfaceNormal) << "north edge, vertex " << k;
    }
}

// The skirt: a copy of every edge vertex (place and surface normal), hung
// SKIRT_DEPTH below the page's lowest sample, and following it down when
// an edit lowers it; the page's bounds stay the surface's.
TEST_F(Page, SkirtHangsFromTheEdgeBelowTheLowestSample)
{
    makeBumpy();
    kafle::TerrainPage* page = makePage(0, 0);
    // The first round uses the bumpy ground as it is, with 0 standing for no edit; the second digs
    // a hole of -2000, far below the pattern's -700.
    for (const int16_t lowered : {int16_t(0), int16_t(-2000)})
    {
        if (lowered != 0)
        {
            // The edge vertices keep their heights, so the skirt can only move if the page's
            // lowest point is worked out again over the whole lattice.
            terrain.setPixel(530, 520, lowered);  // inside the page, away from its edges
            page->refresh();
        }
        SCOPED_TRACE("lowest sample " + std::to_string(lowered));
        const std::vector<PageVertex> vertices = pageVertices(page);
        ASSERT_EQ(vertices.size(), LATTICE + 4 * N);
        // Taken over the lattice alone; including the skirt would compare it with itself.
        float lowest = vertices[0].position.y;
        for (size_t v = 0; v < LATTICE; ++v)
            lowest = std::min(lowest, vertices[v].position.y);
        if (lowered != 0)
        {
            EXPECT_EQ(lowest, float(lowered));
        }
        // Counts how many skirt vertices hang from each lattice vertex, to show that the skirt is
        // complete and has no strays.
        std::vector<int> hung(LATTICE, 0);
        for (size_t s = LATTICE; s < vertices.size(); ++s)
        {
            const PageVertex& skirt = vertices[s];
            EXPECT_EQ(skirt.position.y, lowest - SKIRT_DEPTH) << "skirt vertex " << s - LATTICE;
            // LATTICE stands for not found. Each x and z pair occurs once in the lattice, so at
            // most one vertex matches.
            size_t from = LATTICE;
            for (size_t v = 0; v < LATTICE; ++v)
                if (vertices[v].position.x == skirt.position.x && vertices[v].position.z == skirt.position.z)
                    from = v;
            ASSERT_LT(from, LATTICE) << "skirt vertex " << s - LATTICE << " under no lattice vertex";
            EXPECT_TRUE(std::abs(skirt.position.x) == 500 || std::abs(skirt.position.z) == 500)
                << "skirt vertex " << s - LATTICE << " on an edge";
            EXPECT_EQ(skirt.surfaceNormal, vertices[from].surfaceNormal) << "skirt vertex " << s - LATTICE;
            ++hung[from];
        }
        for (size_t v = 0; v < LATTICE; ++v)
        {
            // Each true comparison adds one: vertex 50 is column 50, row 0 and lies on two edges,
            // so two copies hang there; vertex 25 has one and an inner vertex none. Over the page
            // that is 4 * 2 + 196 = 204, the whole skirt.
            const size_t gx = v % N, gy = v / N;
            const int edges = (gx == 0 || gx == N - 1) + (gy == 0 || gy == N - 1);
            EXPECT_EQ(hung[v], edges) << "lattice vertex " << gx << ", " << gy;
        }
        const auto bounds = heightBounds(page);
        // The bumpy ground dips below 0, so the lower bound is its lowest sample and not the zero
        // that bounds must always include.
        EXPECT_NEAR(bounds.first, lowest, 1e-2) << "the surface's bounds, not the skirt's";
    }
}

TEST_F(Page, BoundsAlwaysHoldZero)
{
    kafle::TerrainPage* flat = makePage(0, 0);
    auto bounds = heightBounds(flat);
    EXPECT_NEAR(bounds.first, 0.0f, 1e-3);
    // With all heights at 0 the box would have no thickness; the page's bounds reach up to 2
    // instead.
    EXPECT_NEAR(bounds.second, 2.0f, 1e-3) << "a flat page still gets some height";

    // The grid stores unsigned values, so -5 goes in as 65531 and must come back as -5.
    std::fill(terrain.getTerrainDataPtr(), terrain.getTerrainDataPtr() + 1000 * 1000, uint16_t(-5));
    // Row 500 - 9 * 50 = 50. All heights of this page are negative, and still its upper bound has
    // to be 0.
    terrain.setPixel(500, 50, -9); // low corner of page (0, -9)
    kafle::TerrainPage* low = makePage(0, -9);
    bounds = heightBounds(low);
    EXPECT_NEAR(bounds.first, -9.0f, 1e-3);
    EXPECT_NEAR(bounds.second, 0.0f, 1e-3);
}

// The last page's +X edge would show column 1000: its vertices stay at 0, and
// the skirt hangs below them too, however high the map's last samples are.
TEST_F(Page, LastPageKeepsHeightsBeyondTheMap)
{
    // Two maps above 0, where the unset edge is the lowest part of the page, and one below, where
    // the ground is.
    for (const int16_t height : {int16_t(7), int16_t(100), int16_t(-300)})
    {
        SCOPED_TRACE("heights " + std::to_string(height));
        // Each round makes the same page, and its mesh name must be free again or the add fails.
        pages.clear();
        std::fill(terrain.getTerrainDataPtr(), terrain.getTerrainDataPtr() + 1000 * 1000, uint16_t(height));
        kafle::TerrainPage* page = makePage(9, 0);
        const std::vector<float> y = pageHeights(page);
        ASSERT_EQ(y.size(), LATTICE + 4 * N);
        for (size_t row = 0; row < N; ++row)
        {
            // Page 9 starts at column 950 and vertex column 0 is its +X edge: 950 + 50 = 1000, one
            // past the last column 999, which the next vertex shows.
            EXPECT_EQ(y[row * N + 0], 0.0f) << "vertex at +X would read column 1000";
            EXPECT_EQ(y[row * N + 1], float(height));
        }
        // Heights of 7 or 100 leave the edge at 0 as the lowest point, so the skirt hangs at 0 -
        // SKIRT_DEPTH; with -300 it hangs at -300 - SKIRT_DEPTH.
        const float lowest = std::min(0.0f, float(height));
        for (size_t s = LATTICE; s < y.size(); ++s)
            EXPECT_EQ(y[s], lowest - SKIRT_DEPTH) << "skirt vertex " << s - LATTICE << " below every edge vertex";
    }
}

TEST_F(Page, MaterialRebuiltTwiceIsRegisteredOnce)
{
    writeImage("terrain.png", 1000, 1000, 0, 255, 0);
    declareTerrainPrograms();
    openFolder();
    // The page receives this pointer when it is constructed, so the image has to be loaded before
    // makePage.
    layers.reset(new LayerImage("terrain.png"));
    kafle::TerrainPage* page = makePage(0, 0);
    // Read back below from the rebuilt material, so refreshMaterial must carry the page's ambient
    // over.
    page->setAmbient(Ogre::ColourValue(0.25f, 0.5f, 0.75f, 1));

    const Ogre::MaterialPtr first = page->getMaterial();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getName(), "Matx:500y:500");
    EXPECT_EQ(page->getEntity()->getSubEntity(0)->getMaterial(), first);
    EXPECT_TRUE(Ogre::TextureManager::getSingleton().resourceExists("AlphaBlendTexturex:500y:500"));

    page->refreshMaterial();
    const Ogre::MaterialPtr second = page->getMaterial();
    // The test still holds the first material, so a new one cannot reuse its address and the
    // comparison is sound.
    EXPECT_NE(second, first);
    EXPECT_EQ(page->getEntity()->getSubEntity(0)->getMaterial(), second);
    EXPECT_EQ(Ogre::MaterialManager::getSingleton().getByName("Matx:500y:500"), second);
    // A lookup by name yields a single resource and would hide a duplicate, so both managers are
    // walked and counted.
    size_t materials = 0, textures = 0;
    for (const auto& r : Ogre::MaterialManager::getSingleton().getResourceIterator())
        materials += r.second->getName() == "Matx:500y:500";
    for (const auto& r : Ogre::TextureManager::getSingleton().getResourceIterator())
        textures += r.second->getName() == "AlphaBlendTexturex:500y:500";
    EXPECT_EQ(materials, 1u);
    EXPECT_EQ(textures, 1u);

    ASSERT_EQ(second->getNumTechniques(), 1u);
    const Ogre::Technique* technique = second->getTechnique(0);
    // The first pass mixes the ground textures; the second multiplies light over the result, so
    // their order matters.
    ASSERT_EQ(technique->getNumPasses(), 2u);
    const Ogre::Pass* blend = technique->getPass(0);
    EXPECT_EQ(blend->getVertexProgramName(), "TerrainVP");
    EXPECT_EQ(blend->getFragmentProgramName(), "TerrainFP");
    ASSERT_EQ(blend->getNumTextureUnitStates(), 4u);
    const Ogre::TextureUnitState* alpha = blend->getTextureUnitState(0);
    EXPECT_EQ(alpha->getTextureName(), "AlphaBlendTexturex:500y:500");
    EXPECT_EQ(alpha->getTextureAddressingMode().u, Ogre::TAM_CLAMP);
    // A half turn about the texture's centre. The page grid has uv (0, 1) at +X, -Z; turned, that
    // becomes (1, 0), so the blend texture runs with X and Z like the heightmap's columns and
    // rows.
    EXPECT_FLOAT_EQ(alpha->getTextureRotate().valueRadians(), 3.1415f);
    // In OGRE a texture scale below 1 shrinks the image: over uv 0 to 1, a scale of 0.2 repeats it
    // five times and 0.25 four times.
    const struct
    {
        const char* name;
        float scale;
    } ground[] = {{"Dirt.jpg", 0.2f}, {"terr_rock6.jpg", 0.25f}, {"grass_1024.jpg", 0.25f}};
    for (int k = 0; k < 3; ++k)
    {
        // Unit 0 holds the blend texture, so the ground textures start at 1.
        const Ogre::TextureUnitState* unit = blend->getTextureUnitState(k + 1);
        EXPECT_EQ(unit->getTextureName(), ground[k].name);
        EXPECT_FLOAT_EQ(unit->getTextureUScale(), ground[k].scale);
        EXPECT_FLOAT_EQ(unit->getTextureVScale(), ground[k].scale);
    }
    const Ogre::TexturePtr cut = Ogre::TextureManager::getSingleton().getByName("AlphaBlendTexturex:500y:500");
    // The layer image is as large as the heightmap here, so the page's cut has one pixel for each
    // of its 50 x 50 samples.
    EXPECT_EQ(cut->getWidth(), 50u);
    EXPECT_EQ(cut->getHeight(), 50u);

    const Ogre::Pass* shade = technique->getPass(1);
    EXPECT_EQ(shade->getAmbient(), Ogre::ColourValue(0.25f, 0.5f, 0.75f, 1));
    // Source times destination colour plus nothing: a blended 0.6 under a light of 0.5 ends as
    // 0.3.
    EXPECT_EQ(shade->getSourceBlendFactor(), Ogre::SBF_DEST_COLOUR);
    EXPECT_EQ(shade->getDestBlendFactor(), Ogre::SBF_ZERO);
    EXPECT_EQ(shade->getNumTextureUnitStates(), 0u);
    EXPECT_FALSE(shade->hasVertexProgram());
}

// With its layer image but without the terrain programs, the material
// cannot be built: that is logged, the page stands, and nothing half-made is
// left in the managers, so the page can be made again in the same place (as
// the pager does when the viewer comes back).
TEST_F(Page, MissingProgramsAreLoggedAndThePageStillStands)
{
    // The programs are deliberately not declared here, unlike in the other material tests.
    writeImage("terrain.png", 1000, 1000, 0, 255, 0);
    openFolder();
    layers.reset(new LayerImage("terrain.png"));
    // The second attempt would stumble over a material or texture name left by the first and log a
    // different error.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        // Marks the end of the log so far, so that the second attempt cannot pass on the first
        // one's message.
        const size_t logged = logText().size();
        int result = 0;
        kafle::TerrainPage* page = makePage(0, 0, &result);
        // A failed material does not fail the add: the entity is attached all the same, with an
        // empty material pointer on the page.
        EXPECT_EQ(result, 1);
        EXPECT_NE(page->getEntity()->getParentSceneNode(), nullptr);
        EXPECT_FALSE(page->getMaterial());
        const std::string log = logText().substr(logged);
        const size_t line = log.find("Exception: Terrain - material0\n");
        ASSERT_NE(line, std::string::npos) << log;
        EXPECT_NE(log.find("TerrainVP", line), std::string::npos) << "the description follows:\n" << log;

        pages.clear();
        EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists("Matx:500y:500"));
        EXPECT_FALSE(Ogre::TextureManager::getSingleton().resourceExists("AlphaBlendTexturex:500y:500"));
    }
}

TEST_F(Page, ExistingNodeIsReusedAndExistingMeshFailsTheAdd)
{
    // Made under the same root with the name the page would choose, so the page adopts it instead
    // of creating a duplicate.
    Ogre::SceneNode* existing = root->createChildSceneNode("grx:500y:500");
    kafle::TerrainPage* page = makePage(0, 0);
    EXPECT_EQ(page->getNode(), existing);

    // Takes the mesh name of page (1, 0) in advance. The result is the same -1 as off the map, so
    // the log is what tells the two failures apart.
    Ogre::MeshManager::getSingleton().createManual("groundx:500y:550", Ogre::RGN_DEFAULT);
    int result = 0;
    makePage(1, 0, &result);
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(sceneManager->hasEntity("GroundEntityx:500y:550"));
    const std::string log = logText();
    const size_t line = log.find("Exception: Add/refresh\n");
    ASSERT_NE(line, std::string::npos) << log;
    EXPECT_NE(log.find("groundx:500y:550", line), std::string::npos) << "the description follows";
}

TEST_F(Page, DeletingAPageRemovesEverythingItMade)
{
    writeImage("terrain.png", 1000, 1000, 0, 0, 0);
    declareTerrainPrograms();
    openFolder();
    layers.reset(new LayerImage("terrain.png"));
    makePage(0, 0);
    // Without this the checks for absence below would also pass if no material had ever been
    // built.
    ASSERT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists("Matx:500y:500"));
    pages.clear();
    EXPECT_FALSE(sceneManager->hasSceneNode("grx:500y:500"));
    EXPECT_FALSE(sceneManager->hasEntity("GroundEntityx:500y:500"));
    EXPECT_FALSE(Ogre::MeshManager::getSingleton().resourceExists("groundx:500y:500"));
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists("Matx:500y:500"));
    EXPECT_FALSE(Ogre::TextureManager::getSingleton().resourceExists("AlphaBlendTexturex:500y:500"));
    // Counting the root's children also catches a node left under some unexpected name.
    EXPECT_EQ(root->numChildren(), 0u);
}

TEST_F(Page, BoundingBoxFlagFollowsTheSetter)
{
    kafle::TerrainPage* page = makePage(0, 0);
    EXPECT_FALSE(page->getNode()->getShowBoundingBox());
    page->setBoundingBox(true);
    EXPECT_TRUE(page->getNode()->getShowBoundingBox());
    // The flag must survive refresh, which rewrites the page's mesh.
    page->refresh();
    EXPECT_TRUE(page->getNode()->getShowBoundingBox()) << "refresh keeps the flag";
}
