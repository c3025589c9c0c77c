#pragma once

#include <string>
#include "Kafle.h"

namespace Ogre
{
class ColourValue;
class Light;
class SceneManager;
}

namespace kafle
{

namespace gui
{

// What the colour picker's OK recolours: the ambient light, or one light's
// diffuse or specular colour. Arming a target replaces the one before.
class ColourTargets
{
public:
    void armAmbient();
    void armDiffuse(Ogre::Light* light);
    void armSpecular(Ogre::Light* light);
    // Drops the light when it is the one targeted (it is about to be
    // destroyed); the ambient target stays.
    void forget(const Ogre::Light* light);
    void clear();
    bool armed() const { return toAmbient || targetLight != nullptr; }
    bool ambient() const { return toAmbient; }
    bool diffuse() const { return targetLight != nullptr && toDiffuse; }
    bool specular() const { return targetLight != nullptr && toSpecular; }
    Ogre::Light* light() const { return targetLight; }
    // What the picker edits, for its caption: "Ambient colour",
    // "Diffuse colour — <light>", "Specular colour — <light>"; "Colour" when
    // nothing is armed.
    std::string caption() const;

    // Sets the colour on every armed target.
    void apply(const Ogre::ColourValue& colour, Ogre::SceneManager* sceneManager) const;

private:
    bool toAmbient = false;
    Ogre::Light* targetLight = nullptr;
    bool toDiffuse = false;
    bool toSpecular = false;
};

} // namespace gui

} // namespace kafle
