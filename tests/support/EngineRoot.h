#pragma once

// The engine started as tests, benchmarks and the fuzz target need it, without
// the program's configuration files: a log manager whose default log writes no
// console (and a file only when asked), a root without plug-in or
// configuration files, the FreeImage codec, then either
//  - no render system: default (system-memory) hardware buffers and stand-in
//    texture and GPU program managers, so that meshes, entities, ray queries,
//    images and material scripts work (textures cannot be loaded: the engine
//    crashes on that without a render system); or
//  - the GL render system with a small window on the current X display;
// and a scene manager. The destructor ends it all in the order the engine
// needs. No test framework: the benchmarks and the fuzz target link it too.

#include <Ogre.h>

#include <string>

namespace Ogre
{
class DefaultHardwareBufferManager;
}

class EngineRoot
{
public:
    enum class Renderer
    {
        None,
        GL
    };

    struct Options
    {
        std::string logName = "Ogre.log";
        bool logFile = false;  // write the log to logName in the working folder
        Renderer renderer = Renderer::None;
        std::string sceneManagerName = "test";
        // GL only: the render window.
        std::string windowName = "kafle";
        unsigned windowWidth = 64, windowHeight = 64;
        bool hiddenWindow = false;
    };

    // Throws std::runtime_error when GL is asked for and the render system or
    // its window cannot be made (no X display, for one).
    explicit EngineRoot(const Options& options);
    ~EngineRoot();
    EngineRoot(const EngineRoot&) = delete;
    EngineRoot& operator=(const EngineRoot&) = delete;

    Ogre::LogManager* logs = nullptr;
    Ogre::Root* root = nullptr;
    Ogre::RenderWindow* window = nullptr;  // null without a render system
    Ogre::SceneManager* scene = nullptr;

private:
    void start(const Options& options);
    void end();

    Ogre::DefaultHardwareBufferManager* buffers = nullptr;
    Ogre::TextureManager* textures = nullptr;
    Ogre::GpuProgramManager* programs = nullptr;
};
