#include "app/Application.h"
#include "ExceptionText.h"
#include "platform/Win32Shim.h"

#include <MyGUI_Exception.h>

#include <cstdlib>

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    kafle::Application app;
    try
    {
        app.go();
    }
    catch (Ogre::Exception& e)
    {
        MessageBoxA(nullptr, kafle::exceptionText(e).c_str(), "An exception has occured!",
                    MB_OK | MB_ICONERROR | MB_TASKMODAL);
        // A failed start or run must not look like success to whoever started us.
        return EXIT_FAILURE;
    }
    catch (MyGUI::Exception& e)
    {
        // A widget missing from the layouts: say which, instead of aborting wordlessly.
        MessageBoxA(nullptr, e.getFullDescription().c_str(), "An exception has occured!",
                    MB_OK | MB_ICONERROR | MB_TASKMODAL);
        return EXIT_FAILURE;
    }
    return 0;
}
