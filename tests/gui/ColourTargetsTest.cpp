#include "support/HeadlessOgre.h"

#include "Gui/ColourTargets.h"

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
    Gui::ColourTargets targets;
};

TEST_F(ColourTargets, TargetsAccumulateUntilCleared)
{
    targets.armAmbient();
    targets.armDiffuse(lamp);
    targets.apply(orange, sceneManager);
    EXPECT_EQ(sceneManager->getAmbientLight(), orange);
    EXPECT_EQ(lamp->getDiffuseColour(), orange);
    EXPECT_EQ(lamp->getSpecularColour(), grey) << "specular was not armed";

    // a later light replaces the earlier one, keeping the armed colours
    targets.armSpecular(other);
    targets.apply(Ogre::ColourValue::Blue, sceneManager);
    EXPECT_EQ(other->getSpecularColour(), Ogre::ColourValue::Blue);
    EXPECT_EQ(other->getDiffuseColour(), Ogre::ColourValue::Blue);
    EXPECT_EQ(lamp->getDiffuseColour(), orange);

    targets.clear();
    EXPECT_FALSE(targets.armed());
    targets.apply(Ogre::ColourValue::Red, sceneManager);
    EXPECT_EQ(sceneManager->getAmbientLight(), Ogre::ColourValue::Blue);
}

// A light about to be destroyed is forgotten, so that OK never reaches it;
// forgetting another light changes nothing.
TEST_F(ColourTargets, ForgettingTheTargetedLightKeepsTheAmbientTarget)
{
    targets.armAmbient();
    targets.armDiffuse(lamp);
    targets.forget(other);
    EXPECT_EQ(targets.light(), lamp);

    targets.forget(lamp);
    EXPECT_EQ(targets.light(), nullptr);
    EXPECT_TRUE(targets.armed()) << "the ambient target stays";
    sceneManager->destroyLight(lamp);
    lamp = nullptr;
    targets.apply(orange, sceneManager);
    EXPECT_EQ(sceneManager->getAmbientLight(), orange);

    Gui::ColourTargets lightOnly;
    lightOnly.armSpecular(other);
    lightOnly.forget(other);
    EXPECT_FALSE(lightOnly.armed()) << "nothing left: the picker may close";
}

} // namespace
