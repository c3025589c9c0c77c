#pragma once

namespace Ogre
{
class ColourValue;
class Light;
class SceneManager;
}

namespace Gui
{

// What the colour picker's OK recolours: the ambient light and one light's
// diffuse and / or specular colour. Targets accumulate until cleared.
class ColourTargets
{
public:
    void armAmbient() { toAmbient = true; }
    void armDiffuse(Ogre::Light* light);
    void armSpecular(Ogre::Light* light);
    // Drops the light when it is the one targeted (it is about to be
    // destroyed); the ambient target stays.
    void forget(const Ogre::Light* light);
    void clear();
    bool armed() const { return toAmbient || targetLight != nullptr; }
    Ogre::Light* light() const { return targetLight; }

    // Sets the colour on every armed target.
    void apply(const Ogre::ColourValue& colour, Ogre::SceneManager* sceneManager) const;

private:
    bool toAmbient = false;
    Ogre::Light* targetLight = nullptr;
    bool toDiffuse = false;
    bool toSpecular = false;
};

} // namespace Gui
