// Renders a world (the default one, or any size its Media/world.cfg states)
// as the editor shows it at start-up: terrain
// pages around the start with the terrain programs, the scene's objects,
// lights and characters, modulative texture shadows. The pages are built
// here the same way the editor builds them (grid mesh with mirrored texture
// coordinates, blend texture cut from the layer image and rotated, detail
// textures scaled, an ambient modulate pass), so the shaders can be checked
// before the editor exists.
//
//   terrainpreview <world folder> <output image> [camera x y z target x y z]

#include "QueryFlags.h"
#include "terrain/WorldDescription.h"
#include "world/WorldLayout.h"

#include <Ogre.h>

#include <tinyxml.h>

#include <iostream>
#include <stdexcept>

using namespace kafle;

namespace
{

using namespace Ogre;

const int samplesPerPage = 50;
const int pageSize = 1000;
// Integer division gives 16 quads along a page side, so a quad spans 1000 / 16 = 62.5 units, a
// little over three samples.
const int segments = samplesPerPage / 3;
// the world's heightmap in samples, from its Media/world.cfg
int mapWidth = WorldDescription::DEFAULT_SIDE;
// The defaults hold only until main reads the description. heights is sized and indexed by both
// sides, so they must not change after it is filled.
int mapHeight = WorldDescription::DEFAULT_SIDE;

// Row after row, mapWidth samples in each; main fills it before the first addPage.
std::vector<std::int16_t> heights;

// Does no range check: the caller keeps c below mapWidth and r below mapHeight.
float sampleHeight(int c, int r)
{
    return heights[static_cast<std::size_t>(r) * mapWidth + c];
}

// Builds page (i, j) as a mesh, a blend texture, a material and an entity on its own node. A page
// whose first sample is off the map, or whose piece of the layer image is incomplete, is skipped
// without a message.
void addPage(SceneManager* sm, const Image& layers, int i, int j)
{
    // Page (0, 0) begins at the middle of the map. On a map 300 samples wide, i = -3 begins at
    // column 0 and i = 2 at column 250, while i = 3 gives 300 and is refused below.
    const int firstCol = i * samplesPerPage + mapWidth / 2;
    const int firstRow = j * samplesPerPage + mapHeight / 2;
    if (firstCol < 0 || firstCol >= mapWidth || firstRow < 0 || firstRow >= mapHeight)
        return;
    // the blend texture is cut from the layer image: a smaller image has no piece for this page
    if (firstCol + samplesPerPage > int(layers.getWidth()) || firstRow + samplesPerPage > int(layers.getHeight()))
        return;
    // The row comes after "x:" and the column after "y:". The pair differs for each page, which
    // keeps the engine's mesh, texture, material, entity and node names unique.
    const std::string name = "x:" + std::to_string(firstRow) + "y:" + std::to_string(firstCol);

    ManualObject* mo = sm->createManualObject("page" + name);
    const float half = pageSize / 2.0f;
    const float space = static_cast<float>(pageSize) / segments;
    mo->begin("BaseWhite", RenderOperation::OT_TRIANGLE_LIST);
    float lo = 0, hi = 0;
    for (int y = 0; y <= segments; ++y)
        for (int x = 0; x <= segments; ++x)
        {
            // Grid columns run towards -X, rows towards +Z; u grows towards -X, v towards -Z.
            const float px = half - x * space, pz = y * space - half;
            // At the +X edge this is firstCol + 50, the first column of the next page, so
            // neighbouring pages get equal heights along their shared edge. In between, the cast
            // rounds down: x = 1 gives 46.875, so column 46.
            const int col = firstCol + static_cast<int>((half + px) / pageSize * samplesPerPage);
            const int row = firstRow + static_cast<int>((half + pz) / pageSize * samplesPerPage);
            float py = 0;
            // The far edge of the map's last page falls one sample past the grid; the height there
            // stays 0 instead of reading outside heights.
            if (col < mapWidth && row < mapHeight)
                py = sampleHeight(col, row);
            lo = std::min(lo, py);
            hi = std::max(hi, py);
            mo->position(px, py, pz);
            mo->colour(ColourValue::White);
            mo->normal(0, 1, 0);
            mo->textureCoord(static_cast<float>(x) / segments, 1.0f - static_cast<float>(y) / segments);
        }
    // Vertices in a row, one more than the quads: vertex (u, v) has index v * 17 + u.
    const int w = segments + 1;
    for (int v = 0; v < segments; ++v)
        for (int u = 0; u < segments; ++u)
        {
            // The first quad gives 17, 0, 18 and 18, 0, 1. Since x runs towards -X, this order is
            // counter-clockwise seen from above, which keeps the upper side from being culled.
            mo->triangle((v + 1) * w + u, v * w + u, (v + 1) * w + u + 1);
            mo->triangle((v + 1) * w + u + 1, v * w + u, v * w + u + 1);
        }
    mo->end();
    // The mesh has its own copy of the geometry, so the manual object can go at once.
    MeshPtr mesh = mo->convertToMesh("ground" + name);
    sm->destroyManualObject(mo);

    // Blend texture: the page's 50 x 50 piece of the layer image.
    const uint32 bpp = PixelUtil::getNumElemBytes(layers.getFormat());
    // Allocated with the engine's allocator because the last argument of loadDynamicImage below
    // hands the buffer to the image, which frees it.
    auto* buf = OGRE_ALLOC_T(uchar, samplesPerPage * samplesPerPage * bpp, MEMCATEGORY_GENERAL);
    // Copied row by row, as the source steps by the whole layer image's row and the target is
    // packed: at 3 bytes a pixel, 150 bytes a row.
    for (int r = 0; r < samplesPerPage; ++r)
        std::memcpy(buf + r * samplesPerPage * bpp, layers.getData() + ((firstRow + r) * layers.getRowSpan()) + firstCol * bpp,
                    samplesPerPage * bpp);
    Image crop;
    crop.loadDynamicImage(buf, samplesPerPage, samplesPerPage, 1, layers.getFormat(), true);
    TextureManager::getSingleton().loadImage("AlphaBlendTexture" + name, RGN_DEFAULT, crop);

    MaterialPtr mat = MaterialManager::getSingleton().create("Mat" + name, RGN_DEFAULT);
    Pass* p = mat->getTechnique(0)->getPass(0);
    p->setVertexProgram("TerrainVP", true);
    p->setFragmentProgram("TerrainFP", true);
    GpuProgramParametersSharedPtr fp = p->getFragmentProgramParameters();
    // These numbers are texture unit indices, so they must follow the order in which the units are
    // created below: blend texture, dirt, rock, grass.
    fp->setNamedConstant("alpha", 0);
    fp->setNamedConstant("texture0", 1);
    fp->setNamedConstant("texture1", 2);
    fp->setNamedConstant("texture2", 3);
    fp->setNamedAutoConstant("ambient", GpuProgramParameters::ACT_AMBIENT_LIGHT_COLOUR);
    TextureUnitState* t = p->createTextureUnitState("AlphaBlendTexture" + name);
    t->setTextureAddressingMode(TextureUnitState::TAM_CLAMP);
    // Half a turn undoes the mirrored coordinates: the page's -X, -Z corner has u = v = 1 but
    // belongs to the first pixel of the piece, at 0, 0.
    t->setTextureRotate(Radian(3.1415f));
    // A scale below 1 shrinks the texture: 0.2 repeats it 5 times across a page, 0.25 4 times.
    p->createTextureUnitState("Dirt.jpg")->setTextureScale(0.2f, 0.2f);
    p->createTextureUnitState("terr_rock6.jpg")->setTextureScale(0.25f, 0.25f);
    p->createTextureUnitState("grass_1024.jpg")->setTextureScale(0.25f, 0.25f);
    // Draws the page a second time and multiplies its lit colour into what the first pass left.
    Pass* p1 = mat->getTechnique(0)->createPass();
    p1->setAmbient(ColourValue(0.3f, 0.3f, 0.3f));
    p1->setSceneBlending(SBT_MODULATE);
    p1->setDiffuse(ColourValue::White);

    Entity* e = sm->createEntity("GroundEntity" + name, mesh);
    e->setQueryFlags(TERRAIN_QUERY_FLAG);
    // With self-shadowing off, as main sets it, a caster receives no shadows. The ground must not
    // cast, or the objects' shadows would not show on it.
    e->setCastShadows(false);
    e->setMaterial(mat);
    SceneNode* n = sm->getRootSceneNode()->createChildSceneNode("gr" + name);
    // The mesh is centred on its origin, so the node goes to the middle of the page: 500 for i =
    // 0, -500 for i = -1.
    n->setPosition(i * pageSize + pageSize / 2, 0, j * pageSize + pageSize / 2);
    n->attachObject(e);
}

// A null element, a missing attribute or one that is not a number gives the fallback, so callers
// can pass the result of FirstChildElement unchecked.
float attr(const TiXmlElement* e, const char* name, float fallback = 0)
{
    double v = fallback;
    if (e)
        e->QueryDoubleAttribute(name, &v);
    return static_cast<float>(v);
}

// Animation states to advance before each frame. The entities own them, so the pointers hold only
// as long as the scene does.
std::vector<AnimationState*> walkers;

// Builds one scene node with its entities and lights, then calls itself for the nested nodes.
// Children hang under the new node, so their position, rotation and scale are relative to it.
void loadNode(SceneManager* sm, SceneNode* parent, const TiXmlElement* x)
{
    SceneNode* n = parent->createChildSceneNode();
    if (const TiXmlElement* p = x->FirstChildElement("position"))
        n->setPosition(attr(p, "x"), attr(p, "y"), attr(p, "z"));
    // The engine's constructor takes w first. With no attributes at all the result is 1, 0, 0, 0,
    // which is no rotation.
    if (const TiXmlElement* q = x->FirstChildElement("rotation"))
        n->setOrientation(Quaternion(attr(q, "qw", 1), attr(q, "qx"), attr(q, "qy"), attr(q, "qz")));
    if (const TiXmlElement* s = x->FirstChildElement("scale"))
        n->setScale(attr(s, "x", 1), attr(s, "y", 1), attr(s, "z", 1));
    for (const TiXmlElement* e = x->FirstChildElement("entity"); e; e = e->NextSiblingElement("entity"))
    {
        Entity* ent = sm->createEntity(e->Attribute("meshFile"));
        n->attachObject(ent);
        if (ent->hasSkeleton())
        {
            // A mesh with a skeleton must have an animation called "Walk"; the engine throws when
            // the name is unknown.
            AnimationState* a = ent->getAnimationState("Walk");
            a->setEnabled(true);
            walkers.push_back(a);
        }
    }
    for (const TiXmlElement* l = x->FirstChildElement("light"); l; l = l->NextSiblingElement("light"))
    {
        Light* light = sm->createLight();
        const std::string type = l->Attribute("type");
        // Every type other than "directional" becomes a point light.
        light->setType(type == "directional" ? Light::LT_DIRECTIONAL : Light::LT_POINT);
        light->setCastShadows(std::string(l->Attribute("castShadows")) == "true");
        const TiXmlElement* d = l->FirstChildElement("colourDiffuse");
        light->setDiffuseColour(attr(d, "r"), attr(d, "g"), attr(d, "b"));
        // Without this element the light keeps the engine's default attenuation.
        if (const TiXmlElement* a = l->FirstChildElement("lightAttenuation"))
            light->setAttenuation(attr(a, "range"), attr(a, "constant"), attr(a, "linear"), attr(a, "quadratic"));
        n->attachObject(light);
    }
    for (const TiXmlElement* c = x->FirstChildElement("node"); c; c = c->NextSiblingElement("node"))
        loadNode(sm, n, c);
}

} // namespace

using namespace Ogre;

int main(int argc, char** argv)
{
    // The program name and two paths make 3; the optional camera adds six numbers, and a partial
    // camera is refused.
    if (argc != 3 && argc != 9)
    {
        std::cerr << "usage: terrainpreview <world folder> <output image> [camera x y z target x y z]\n";
        return 2;
    }
    const std::string world = argv[1];
    try
    {
        // Read before the engine starts, so a bad description ends the program without opening a
        // window.
        const WorldDescription size = WorldDescription::read(WorldLayout(world).description());
        mapWidth = size.width;
        mapHeight = size.height;
    }
    catch (const std::invalid_argument& e)
    {
        std::cerr << "terrainpreview: " << e.what() << "\n";
        return 1;
    }
    Vector3 eye(1300, 700, 350), target(100, 0, 350);
    if (argc == 9)
    {
        eye = Vector3(std::stof(argv[3]), std::stof(argv[4]), std::stof(argv[5]));
        target = Vector3(std::stof(argv[6]), std::stof(argv[7]), std::stof(argv[8]));
    }
    // Created before Root, which then uses this log manager instead of making its own; that is why
    // it is deleted separately at the end.
    auto* log = new LogManager();
    log->createLog("terrainpreview.log", true, false, false);
    auto* root = new Root("", "", "");
    // The render system has to be loaded before it is looked up by name, and the codec before any
    // image is decoded.
    root->loadPlugin(std::string(OGRE_PLUGIN_DIR) + "/RenderSystem_GL");
    root->loadPlugin(std::string(OGRE_PLUGIN_DIR) + "/Codec_FreeImage");
    RenderSystem* rs = root->getRenderSystemByName("OpenGL Rendering Subsystem");
    rs->setConfigOption("Full Screen", "No");
    rs->setConfigOption("VSync", "No");
    root->setRenderSystem(rs);
    root->initialise(false);
    NameValuePairList params;
    params["vsync"] = "false";
    RenderWindow* win = root->createRenderWindow("preview", 1024, 768, false, &params);

    SceneManager* sm = root->createSceneManager(DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "test");
    Camera* cam = sm->createCamera("FirstCamera");
    SceneNode* camNode = sm->getRootSceneNode()->createChildSceneNode();
    camNode->attachObject(cam);
    camNode->setFixedYawAxis(true);
    camNode->setPosition(eye);
    // The direction is worked out from the node's current position, so this has to follow
    // setPosition.
    camNode->lookAt(target, Node::TS_WORLD);
    cam->setNearClipDistance(25);
    cam->setFarClipDistance(5000);
    Viewport* vp = win->addViewport(cam);
    vp->setBackgroundColour(ColourValue(0, 0, 0, 1));
    cam->setAspectRatio(Real(vp->getActualWidth()) / Real(vp->getActualHeight()));

    ResourceGroupManager& rgm = ResourceGroupManager::getSingleton();
    for (const char* sub : {"", "/materials", "/textures", "/models"})
        rgm.addResourceLocation(WorldLayout(world).media() + sub, "FileSystem", "General");
    // The engine's own shadow programs, which it needs whenever shadows are on.
    rgm.addResourceLocation("/usr/share/OGRE/Media/ShadowVolume", "FileSystem", "OgreInternal");
    // Parses the material and program scripts in the locations added above. It comes after the
    // window is created, since GPU resources need its GL context.
    rgm.initialiseAllResourceGroups();
    // Applies to textures loaded from here on, so it must precede the pages.
    TextureManager::getSingleton().setDefaultNumMipmaps(5);
    // Only the variable's presence counts; its value is ignored.
    if (const char* blur = std::getenv("PREVIEW_BLUR"))
    {
        (void)blur;
        CompositorManager::getSingleton().addCompositor(vp, "blur");
        CompositorManager::getSingleton().setCompositorEnabled(vp, "blur", true);
    }

    sm->setShadowTechnique(SHADOWTYPE_TEXTURE_MODULATIVE);
    // Shadowed ground is multiplied by this colour, so it keeps half its brightness.
    sm->setShadowColour(ColourValue(0.5f, 0.5f, 0.5f, 1));
    sm->setShadowTextureSize(2048);
    // One texture serves one light, so a second shadow-casting light would throw no shadow.
    sm->setShadowTextureCount(1);
    sm->setShadowTextureSelfShadow(false);
    sm->setAmbientLight(ColourValue(0.3f, 0.3f, 0.3f, 1));

    {
        DataStreamPtr s = rgm.openResource(WorldLayout::HEIGHTMAP, "General");
        // Sized from the description, not from the file. Samples that a shorter file does not
        // supply stay 0.
        heights.resize(static_cast<std::size_t>(mapWidth) * mapHeight);
        s->read(heights.data(), heights.size() * 2);
    }
    Image layers;
    layers.load(WorldLayout::LAYERS, "General");
    // The test keeps a disc of 69 pages around the middle: (4, 2) gives 20 and is built, (3, 4)
    // gives 25 and is not.
    for (int j = -5; j <= 5; ++j)
        for (int i = -5; i <= 5; ++i)
            if (i * i + j * j < 25)
                addPage(sm, layers, i, j);

    TiXmlDocument doc(WorldLayout(world).scene());
    // If the scene file does not load, no nodes are built, but the terrain, the player and the
    // pointer are still rendered.
    if (doc.LoadFile())
        for (const TiXmlElement* n = doc.RootElement()->FirstChildElement("nodes")->FirstChildElement("node"); n;
             n = n->NextSiblingElement("node"))
            loadNode(sm, sm->getRootSceneNode(), n);
    if (doc.RootElement())
        if (const TiXmlElement* env = doc.RootElement()->FirstChildElement("environment"))
            if (const TiXmlElement* dome = env->FirstChildElement("skyDome"))
                sm->setSkyDome(true, dome->Attribute("material"), attr(dome, "curvature", 10), attr(dome, "tiling", 8),
                               attr(dome, "distance", 4000));

    Entity* player = sm->createEntity("robot2", "ninja.mesh");
    SceneNode* pn = sm->getRootSceneNode()->createChildSceneNode("ninia1");
    pn->attachObject(player);
    pn->setScale(0.6f, 0.6f, 0.6f);
    pn->setPosition(target);
    pn->setDirection(Vector3(-1, 0, 0.4f), Node::TS_WORLD);
    AnimationState* walk = player->getAnimationState("Walk");
    walk->setEnabled(true);
    // Joins the scene's own characters, so the loop below moves them all alike.
    walkers.push_back(walk);

    // The editor's 3D pointer, beside the player.
    Entity* pointer = sm->createEntity("sphare", "sphere.mesh");
    pointer->setCastShadows(false);
    pointer->setMaterialName("Template/Red50");
    SceneNode* pointerNode = sm->getRootSceneNode()->createChildSceneNode("SphereNode");
    pointerNode->attachObject(pointer);
    pointerNode->setScale(15, 15, 15);
    pointerNode->setPosition(target + Vector3(-60, 15, 120));

    // Time is added before each draw, so the picture, taken after the fourth frame, shows the walk
    // 0.28 seconds in.
    for (int frame = 0; frame < 4; ++frame)
    {
        for (AnimationState* a : walkers)
            a->addTime(0.07f);
        root->renderOneFrame();
    }
    win->writeContentsToFile(argv[2]);
    std::cout << "triangles " << win->getStatistics().triangleCount << "\n";
    // Root goes first because it still writes to the log while shutting down.
    delete root;
    delete log;
    return 0;
}
