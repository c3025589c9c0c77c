#pragma once

#include "support/HeadlessOgre.h"

#include "scene/MySceneNode.h"

#include <OgreLog.h>

#include <string>
#include <vector>

// Headless engine plus what scene tests need: a scratch folder in the group
// "General" for scene and object files, two small meshes made in memory
// ("box.mesh" with one part, "twopart.mesh" with two) and the engine log's
// lines collected for checks.
class SceneFixture : public HeadlessOgre, public Ogre::LogListener
{
protected:
    void SetUp() override;
    void TearDown() override;

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool,
                       const Ogre::String&, bool&) override;

    // Writes a file into the scratch folder and makes the group see it.
    void stage(const std::string& name, const std::string& text);
    // Makes the group see files written into the scratch folder since.
    void reindex();
    std::string readScratch(const std::string& name) const;
    std::string scratchPath(const std::string& name) const;

    // Whether a logged line equals `line` exactly / contains `part`.
    bool loggedLine(const std::string& line) const;
    bool loggedPart(const std::string& part) const;
    // Lines that begin with "[DotSceneLoader]".
    std::vector<std::string> loaderLines() const;

    // The placed node of that name anywhere below the root, or null.
    Ogre::MySceneNode* findNode(const std::string& name) const;
    Ogre::MySceneNode* findNode(Ogre::SceneManager* manager, const std::string& name) const;

    // Ends every placed node of a scene manager (the program owns them).
    static void destroyPlacedNodes(Ogre::SceneManager* manager);

    std::string scratch;
    std::vector<std::string> logLines;
};

// The text a TinyXML document prints for a scene file, to compare whole files.
std::string readFile(const std::string& path);
