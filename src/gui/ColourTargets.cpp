/*
 * Remembers which colour a picker is editing and writes the chosen value there. The arm methods go
 * through clear() first, so at most one target is set; apply() then recolours it and leaves it
 * armed, so it can run repeatedly. The light is held as a bare pointer, so forget() has to come
 * before the light is destroyed.
 */
#include "gui/ColourTargets.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>
#include "Kafle.h"

namespace kafle
{

namespace gui
{

void ColourTargets::armAmbient()
{
    clear();
    toAmbient = true;
}

void ColourTargets::armDiffuse(Ogre::Light* light)
{
    clear();
    toDiffuse = true;
    targetLight = light;
}

void ColourTargets::armSpecular(Ogre::Light* light)
{
    clear();
    toSpecular = true;
    targetLight = light;
}

std::string ColourTargets::caption() const
{
    if (toAmbient)
        return "Ambient colour";
    // armDiffuse(nullptr) leaves toDiffuse set, so the pointer decides here, before getName() is
    // reached.
    if (targetLight == nullptr)
        return "Colour";
    return std::string(toDiffuse ? "Diffuse colour" : "Specular colour") + " \u2014 " + targetLight->getName();
}

void ColourTargets::forget(const Ogre::Light* light)
{
    if (light == nullptr || light != targetLight)
        return;
    targetLight = nullptr;
    toDiffuse = false;
    toSpecular = false;
}

void ColourTargets::clear()
{
    toAmbient = false;
    targetLight = nullptr;
    toDiffuse = false;
    toSpecular = false;
}

void ColourTargets::apply(const Ogre::ColourValue& colour, Ogre::SceneManager* sceneManager) const
{
    if (toAmbient && sceneManager != nullptr)
        sceneManager->setAmbientLight(colour);
    if (targetLight != nullptr)
    {
        if (toSpecular)
            targetLight->setSpecularColour(colour);
        if (toDiffuse)
            targetLight->setDiffuseColour(colour);
    }
}

} // namespace gui

} // namespace kafle
