#include "SceneFixture.h"

#include <OgreManualObject.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

void SceneFixture::SetUp()
{
    HeadlessOgre::SetUp();
    logManager->getDefaultLog()->addListener(this);

    static int counter = 0;
    scratch = (fs::temp_directory_path() /
               ("kafle_scene_" + std::to_string(getpid()) + "_" + std::to_string(++counter)))
                  .string();
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(scratch, "FileSystem",
                                                                   "General");

    Ogre::MeshManager::getSingleton().createPlane(
        "box.mesh", "General", Ogre::Plane(Ogre::Vector3::UNIT_Y, 0), 10, 10, 1, 1, true, 1, 1,
        1, Ogre::Vector3::UNIT_Z);

    Ogre::ManualObject manual("twopart");
    for (int part = 0; part < 2; ++part)
    {
        manual.begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST);
        const float x = float(part) * 5.0f;
        manual.position(x, 0, 0);
        manual.position(x + 1, 0, 0);
        manual.position(x, 1, 0);
        manual.triangle(0, 1, 2);
        manual.end();
    }
    manual.convertToMesh("twopart.mesh");
}

void SceneFixture::TearDown()
{
    destroyPlacedNodes(sceneManager);
    logManager->getDefaultLog()->removeListener(this);
    HeadlessOgre::TearDown();
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
}

void SceneFixture::messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool,
                                 const Ogre::String&, bool&)
{
    logLines.push_back(message);
}

void SceneFixture::stage(const std::string& name, const std::string& text)
{
    std::ofstream(scratchPath(name), std::ios::binary) << text;
    reindex();
}

void SceneFixture::reindex()
{
    // The group indexes a folder when it is added: add it again to see new files.
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.removeResourceLocation(scratch, "General");
    groups.addResourceLocation(scratch, "FileSystem", "General");
}

std::string SceneFixture::scratchPath(const std::string& name) const
{
    return scratch + "/" + name;
}

std::string SceneFixture::readScratch(const std::string& name) const
{
    return readFile(scratchPath(name));
}

bool SceneFixture::loggedLine(const std::string& line) const
{
    for (const std::string& logged : logLines)
        if (logged == line)
            return true;
    return false;
}

bool SceneFixture::loggedPart(const std::string& part) const
{
    for (const std::string& logged : logLines)
        if (logged.find(part) != std::string::npos)
            return true;
    return false;
}

std::vector<std::string> SceneFixture::loaderLines() const
{
    std::vector<std::string> lines;
    for (const std::string& logged : logLines)
        if (logged.rfind("[DotSceneLoader]", 0) == 0)
            lines.push_back(logged);
    return lines;
}

namespace
{
Ogre::MySceneNode* search(Ogre::Node* node, const std::string& name)
{
    for (Ogre::Node* child : node->getChildren())
    {
        auto* placed = dynamic_cast<Ogre::MySceneNode*>(child);
        if (placed != nullptr && placed->getName() == name)
            return placed;
        if (Ogre::MySceneNode* found = search(child, name))
            return found;
    }
    return nullptr;
}
} // namespace

Ogre::MySceneNode* SceneFixture::findNode(const std::string& name) const
{
    return findNode(sceneManager, name);
}

Ogre::MySceneNode* SceneFixture::findNode(Ogre::SceneManager* manager,
                                          const std::string& name) const
{
    return search(manager->getRootSceneNode(), name);
}

void SceneFixture::destroyPlacedNodes(Ogre::SceneManager* manager)
{
    const Ogre::Node::ChildNodeMap children = manager->getRootSceneNode()->getChildren();
    for (Ogre::Node* child : children)
        if (auto* placed = dynamic_cast<Ogre::MySceneNode*>(child))
            placed->destroyAllNodes();
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
