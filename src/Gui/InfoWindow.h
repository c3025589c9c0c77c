#pragma once

namespace Ogre
{
class MyMovableObject;
}

namespace Gui
{

// An inspector window for a picked object.
class InfoWindow
{
public:
    virtual ~InfoWindow() {}
    virtual void setObject(Ogre::MyMovableObject* object) = 0;
    virtual void showWindow() = 0;
};

} // namespace Gui
