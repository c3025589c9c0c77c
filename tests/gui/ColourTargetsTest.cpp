#include "support/HeadlessOgre.h"

#include "gui/ColourTargets.h"

using namespace kafle;

namespace
{

class ColourTargets : public HeadlessOgre
{
protected:
    void SetUp() override
    {
        HeadlessOgre::SetUp();
        lamp = sceneManager->createLight("lamp");
        other = sceneManager->createLight("other");
        for (Ogre::Light* light : {lamp, other})
        {
            light->setDiffuseColour(grey);
            light->setSpecularColour(grey);
        }
        sceneManager->setAmbientLight(grey);
    }

    const Ogre::ColourValue grey{0.5f, 0.5f, 0.5f};
    const Ogre::ColourValue orange{1.0f, 0.5f, 0.0f};
    Ogre::Light* lamp = nullptr;
    Ogre::Light* other = nullptr;
    kafle::gui::ColourTargets targets;
};

// The picker edits one thing at a time: opening it for a new target replaces
// the old one, so a later OK never recolours what was edited before.
TEST_F(ColourTargets, ANewTargetReplacesTheOldOne)
{
    targets.armAmbient();
    EXPECT_EQ(targets.caption(), "Ambient colour");
    targets.armDiffuse(lamp);
    EXPECT_EQ(targets.caption(), "Diffuse colour \u2014 lamp");
    targets.apply(orange, sceneManager);
    EXPECT_EQ(lamp->getDiffuseColour(), orange);
    EXPECT_EQ(sceneManager->getAmbientLight(), grey) << "ambient was replaced by the lamp";
    EXPECT_EQ(lamp->getSpecularColour(), grey) << "specular was not armed";

    targets.armSpecular(other);
    EXPECT_EQ(targets.caption(), "Specular colour \u2014 other");
    targets.apply(Ogre::ColourValue::Blue, sceneManager);
    EXPECT_EQ(other->getSpecularColour(), Ogre::ColourValue::Blue);
    EXPECT_EQ(other->getDiffuseColour(), grey) << "diffuse belonged to the replaced target";
    EXPECT_EQ(lamp->getDiffuseColour(), orange);

    targets.clear();
    EXPECT_FALSE(targets.armed());
    EXPECT_EQ(targets.caption(), "Colour");
    targets.apply(Ogre::ColourValue::Red, sceneManager);
    EXPECT_EQ(sceneManager->getAmbientLight(), grey);
}

// A light about to be destroyed is forgotten, so that OK never reaches it;
// forgetting another light changes nothing, and the ambient target stays.
TEST_F(ColourTargets, ForgettingTheTargetedLightLeavesNothingArmed)
{
    targets.armDiffuse(lamp);
    targets.forget(other);
    EXPECT_EQ(targets.light(), lamp);

    targets.forget(lamp);
    EXPECT_EQ(targets.light(), nullptr);
    EXPECT_FALSE(targets.armed()) << "nothing left: the picker may close";
    sceneManager->destroyLight(lamp);
    lamp = nullptr;
    targets.apply(orange, sceneManager);
    EXPECT_EQ(sceneManager->getAmbientLight(), grey);

    kafle::gui::ColourTargets ambient;
    ambient.armAmbient();
    ambient.forget(other);
    EXPECT_TRUE(ambient.armed()) << "the ambient target has no light to lose";
    ambient.apply(orange, sceneManager);
    EXPECT_EQ(sceneManager->getAmbientLight(), orange);
}

} // namespace
