/*
 * Edits the attenuation, colours and shadow casting of a light attached to the picked object's
 * joint node. setObject picks the light and fills the controls, and the handlers then work on the
 * two stored pointers, object and light. The slider derives a whole set of attenuation values from
 * a range, while the accept and save buttons take the linear and quadratic terms as typed. Colours
 * are left to the colour panel, which is told to forget a light before its node is deleted.
 */
#include "Gui/LightInfo.h"

#include <OgreException.h>
#include <OgreLight.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "DataConnectSing.h"
#include "Gui/ColourPanel.h"
#include "Gui/EditorMath.h"
#include "Gui/SceneEdits.h"
#include "scene/MyMovableObject.h"
#include "scene/MySceneNode.h"

namespace Gui
{

// The widgets are looked up through the stored GUI system.
LightInfo::LightInfo(MyGUI::Gui* guiSystem, ColourPanel* colourPanel)
    : gui(guiSystem), colourPanel(colourPanel)
{
    window = gui->findWidget<MyGUI::Window>("w4");
    rangeBar = gui->findWidget<MyGUI::ScrollBar>("w4/scroll");
    rangeText = gui->findWidget<MyGUI::TextBox>("w4/pos");
    rangeEdit = gui->findWidget<MyGUI::EditBox>("w4/edit");
    castButton = gui->findWidget<MyGUI::Button>("w4/cast");
    linearEdit = gui->findWidget<MyGUI::EditBox>("w4/lin");
    quadraticEdit = gui->findWidget<MyGUI::EditBox>("w4/qu");

    diffuseButton = gui->findWidget<MyGUI::Widget>("w4/diffuse");
    specularButton = gui->findWidget<MyGUI::Widget>("w4/specular");
    MyGUI::Widget* deleteButton = gui->findWidget<MyGUI::Widget>("w4/delete");
    acceptButton = gui->findWidget<MyGUI::Button>("w4/accept");
    MyGUI::Widget* closeButton = gui->findWidget<MyGUI::Widget>("w4/close");
    saveButton = gui->findWidget<MyGUI::Button>("w4/save");

    diffuseButton->eventMouseButtonClick += MyGUI::newDelegate(this, &LightInfo::hitDiffuse);
    specularButton->eventMouseButtonClick += MyGUI::newDelegate(this, &LightInfo::hitSpecular);
    deleteButton->eventMouseButtonClick += MyGUI::newDelegate(this, &LightInfo::hitDelete);
    acceptButton->eventMouseButtonClick += MyGUI::newDelegate(this, &LightInfo::hitAccept);
    closeButton->eventMouseButtonClick += MyGUI::newDelegate(this, &LightInfo::hitClose);
    saveButton->eventMouseButtonClick += MyGUI::newDelegate(this, &LightInfo::hitSave);
    rangeBar->eventScrollChangePosition += MyGUI::newDelegate(this, &LightInfo::scrollBar);
    castButton->eventMouseButtonClick += MyGUI::newDelegate(this, &LightInfo::hitSwitchCast);

    // No light is chosen yet, so the editing controls start disabled until setObject finds one.
    setControlsEnabled(false);
}

// The delete and close buttons are left out of the list on purpose of use: an object without a
// light can still be deleted and the window dismissed. The casts give the braced list a single
// element type, which the loop needs to deduce it.
void LightInfo::setControlsEnabled(bool enabled)
{
    for (MyGUI::Widget* widget : {static_cast<MyGUI::Widget*>(rangeBar),
                                  static_cast<MyGUI::Widget*>(rangeEdit),
                                  static_cast<MyGUI::Widget*>(castButton),
                                  static_cast<MyGUI::Widget*>(linearEdit),
                                  static_cast<MyGUI::Widget*>(quadraticEdit), diffuseButton,
                                  specularButton, acceptButton, saveButton})
        widget->setEnabled(enabled);
}

std::string LightInfo::realTostring(float value, int digits)
{
    // The Gui:: qualifier selects the free function; without it the name would resolve to this
    // member and recurse.
    return Gui::realTostring(value, digits);
}

void LightInfo::setLightRange(float range)
{
    if (light == nullptr)
        return;
    const Attenuation a = attenuationForRange(range);
    light->setAttenuation(a.range, a.constant, a.linear, a.quadratic);
}

// Serves both as the slider's event handler and as the step by which setObject shows a light's
// range. The attenuation is set first because the two captions are then read back from the light.
void LightInfo::scrollBar(MyGUI::ScrollBar*, size_t position)
{
    if (light == nullptr)
        return;
    setLightRange(static_cast<float>(position));
    rangeText->setCaption(std::to_string(position));
    linearEdit->setCaption(realTostring(light->getAttenuationLinear(), 9));
    quadraticEdit->setCaption(realTostring(light->getAttenuationQuadric(), 9));
    // a light wider than the slider still gets a slider position that means its range
    if (position >= rangeBar->getScrollRange())
        rangeBar->setScrollRange(position + 1);
    // Valid positions run from 0 to the scroll range minus 1, so the range has to be widened
    // first. With a scroll range of 100, position 120 raises it to 121 and then fits.
    rangeBar->setScrollPosition(position);
}

void LightInfo::setObject(Ogre::MyMovableObject* obj)
{
    object = obj;
    // a node without a light of its own must not leave an earlier light editable
    light = nullptr;
    if (obj != nullptr)
    {
        Ogre::MySceneNode* joint = Ogre::MyMovableObject::getJointNode(obj);
        if (joint != nullptr)
        {
            for (Ogre::MovableObject* attached : joint->getAttachedObjects())
            {
                // The type name is what makes the static_cast below valid. The loop runs on after
                // a match, so with several lights on one node the last one stays selected.
                if (attached->getMovableType() != "Light")
                    continue;
                light = static_cast<Ogre::Light*>(attached);
                castButton->setStateSelected(light->getCastShadows());
                linearEdit->setCaption(realTostring(light->getAttenuationLinear(), 9));
                quadraticEdit->setCaption(realTostring(light->getAttenuationQuadric(), 9));
                // A negative or NaN range fails the comparison and becomes 0, and a huge one is
                // held at 1.0e9, because converting an out-of-range float to size_t is undefined.
                // A stored 12.7 ends up as position 12.
                float range = light->getAttenuationRange();
                // keep the conversion defined for odd stored ranges
                range = range >= 0.0f ? std::min(range, 1.0e9f) : 0.0f;
                scrollBar(rangeBar, static_cast<size_t>(std::trunc(range)));
            }
        }
    }
    setControlsEnabled(light != nullptr);
}

void LightInfo::showWindow()
{
    window->setVisible(true);
}

void LightInfo::hitDiffuse(MyGUI::Widget*)
{
    if (light == nullptr)
        return;
    colourPanel->setDiffuseColour(light);
    colourPanel->show();
}

void LightInfo::hitSpecular(MyGUI::Widget*)
{
    if (light == nullptr)
        return;
    colourPanel->setSpecularColour(light);
    colourPanel->show();
}

// Lets the colour panel drop the lights first, while their pointers can still be read from the
// node. If the deletion fails, the message is printed and object and light are kept; the window is
// hidden either way.
void LightInfo::hitDelete(MyGUI::Widget*)
{
    if (object != nullptr)
    {
        Ogre::MySceneNode* joint = Ogre::MyMovableObject::getJointNode(object);
        // the picker must not recolour a light that no longer exists
        if (joint != nullptr)
        {
            for (Ogre::MovableObject* attached : joint->getAttachedObjects())
            {
                if (attached->getMovableType() == "Light")
                    colourPanel->forgetLight(static_cast<Ogre::Light*>(attached));
            }
        }
        std::string error;
        if (deletePlacedObject(joint, error))
        {
            object = nullptr;
            light = nullptr;
            // The shared selection is cleared along with the window's own pointers, so that other
            // components do not follow it to the deleted object.
            DataConnectSing::getSingleton()->data->selectedObject = nullptr;
            setControlsEnabled(false);
        }
        else
        {
            std::cout << error << std::endl;
        }
    }
    window->setVisible(false);
}

void LightInfo::hitAccept(MyGUI::Widget*)
{
    if (light == nullptr)
        return;
    // The negated comparison turns away NaN as well as zero and negative ranges, leaving the light
    // as it was.
    const float range = parseReal(rangeEdit->getOnlyText());
    if (!(range > 0.0f))
        return;
    light->setAttenuation(range, 1.0f, parseReal(linearEdit->getOnlyText()),
                          parseReal(quadraticEdit->getOnlyText()));
    // The position returns to 0 before the scroll range changes, so an old position cannot lie
    // beyond a smaller range. A typed 250.5 gives a scroll range of 250, with positions 0 to 249.
    rangeBar->setScrollPosition(0);
    rangeBar->setScrollRange(static_cast<size_t>(std::min(range, 1.0e9f)));
}

void LightInfo::hitClose(MyGUI::Widget*)
{
    window->setVisibleSmooth(false);
}

// Unlike hitAccept, takes the range from the slider position and not from the range field; the
// constant term is 1 in both.
void LightInfo::hitSave(MyGUI::Widget*)
{
    if (light == nullptr)
        return;
    const float quadratic = parseReal(quadraticEdit->getOnlyText());
    const float linear = parseReal(linearEdit->getOnlyText());
    light->setAttenuation(static_cast<float>(rangeBar->getScrollPosition()), 1.0f, linear,
                          quadratic);
}

// The button's state is flipped by hand, and the light then receives the new state, not the one
// shown before the click.
void LightInfo::hitSwitchCast(MyGUI::Widget* sender)
{
    MyGUI::Button* button = sender->castType<MyGUI::Button>();
    const bool cast = !button->getStateSelected();
    button->setStateSelected(cast);
    if (light != nullptr)
        light->setCastShadows(cast);
}

} // namespace Gui
