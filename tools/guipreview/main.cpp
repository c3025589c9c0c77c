// Opens a window with the GL render system, loads the GUI of the world in the
// working directory and one layout, renders a few frames and writes a
// screenshot. For looking at the skin; not part of the editor.
//
//   guipreview <layout> <screenshot.png> [--size W H] [--move X Y] [--press X Y]
//              [--click X Y] [--frames N]
// Run it from <build>/world (it reads plugins.cfg and resources.cfg there).

#include <MyGUI.h>
#include <MyGUI_OgrePlatform.h>
#include <Ogre.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct Action
{
    std::string kind;
    int x, y;
};

void addResourceLocations(const std::string& file)
{
    Ogre::ConfigFile cf;
    cf.load(file);
    for (const auto& [group, settings] : cf.getSettingsBySection())
        for (const auto& [type, location] : settings)
            Ogre::ResourceGroupManager::getSingleton().addResourceLocation(location, type, group);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: guipreview <layout> <screenshot.png> [--size W H] [--move X Y] "
                     "[--press X Y] [--click X Y] [--frames N]\n";
        return 2;
    }
    const std::string layout = argv[1];
    const std::string shot = argv[2];
    unsigned width = 1024, height = 768;
    int frames = 8;
    std::vector<Action> actions;
    for (int i = 3; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--size" && i + 2 < argc)
        {
            width = unsigned(std::atoi(argv[i + 1]));
            height = unsigned(std::atoi(argv[i + 2]));
            i += 2;
        }
        else if ((arg == "--move" || arg == "--press" || arg == "--click") && i + 2 < argc)
        {
            actions.push_back({arg, std::atoi(argv[i + 1]), std::atoi(argv[i + 2])});
            i += 2;
        }
        else if (arg == "--frames" && i + 1 < argc)
        {
            frames = std::atoi(argv[++i]);
        }
        else
        {
            std::cerr << "guipreview: unknown argument " << arg << "\n";
            return 2;
        }
    }

    try
    {
        auto* logs = new Ogre::LogManager();
        logs->createLog("guipreview.log", true, false, false);
        auto* root = new Ogre::Root("plugins.cfg", "", "");
        Ogre::RenderSystem* rs = root->getRenderSystemByName("OpenGL Rendering Subsystem");
        if (!rs)
        {
            std::cerr << "guipreview: the GL render system is not in plugins.cfg\n";
            return 1;
        }
        rs->setConfigOption("Full Screen", "No");
        rs->setConfigOption("VSync", "No");
        root->setRenderSystem(rs);
        root->initialise(false);
        Ogre::NameValuePairList params;
        params["vsync"] = "false";
        Ogre::RenderWindow* window = root->createRenderWindow("Kafle GUI preview", width, height, false, &params);

        Ogre::SceneManager* sm = root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "preview");
        Ogre::Camera* camera = sm->createCamera("PreviewCamera");
        sm->getRootSceneNode()->createChildSceneNode()->attachObject(camera);
        // The GUI platform needs a viewport before it starts.
        Ogre::Viewport* vp = window->addViewport(camera);
        // A mid-tone backdrop, as the 3D world behind the panels would be.
        vp->setBackgroundColour(Ogre::ColourValue(0.36f, 0.45f, 0.50f));

        addResourceLocations("resources.cfg");
        Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();

        auto* platform = new MyGUI::OgrePlatform();
        platform->initialise(window, sm, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, "MyGUI.log");
        auto* gui = new MyGUI::Gui();
        gui->initialise("MyGUI_Core.xml");
        MyGUI::LayoutManager::getInstance().loadLayout(layout);

        frames = std::max(frames, int(actions.size()) + 6);
        for (int i = 0; i < frames; ++i)
        {
            root->renderOneFrame();
            // Fades and smooth shows run on frame time: give them some.
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            // One action per frame once the layers have been laid out.
            const int step = i - 3;
            if (step >= 0 && step < int(actions.size()))
            {
                const Action& a = actions[size_t(step)];
                auto& input = MyGUI::InputManager::getInstance();
                input.injectMouseMove(a.x, a.y, 0);
                if (a.kind == "--press" || a.kind == "--click")
                    input.injectMousePress(a.x, a.y, MyGUI::MouseButton::Left);
                if (a.kind == "--click")
                    input.injectMouseRelease(a.x, a.y, MyGUI::MouseButton::Left);
                MyGUI::Widget* focus = input.getMouseFocusWidget();
                std::cout << a.kind << " " << a.x << " " << a.y << ": "
                          << (focus ? focus->getName() + " (" + focus->getTypeName() + ")" : std::string("nothing"))
                          << "\n";
            }
        }
        window->writeContentsToFile(shot);

        gui->shutdown();
        delete gui;
        platform->shutdown();
        delete platform;
        delete root;
        delete logs;
    }
    catch (const Ogre::Exception& e)
    {
        std::cerr << "guipreview: " << e.getFullDescription() << "\n";
        return 1;
    }
    catch (const std::exception& e)
    {
        std::cerr << "guipreview: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
