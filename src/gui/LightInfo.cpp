/*
 * Lets the user edit one placed light: range, attenuation terms, shadow casting and, through the
 * colour picker, its two colours. setObject takes the light from the selected node and fills the
 * controls. An edit of range, terms or shadows copies the light's present settings, alters its own
 * part and hands the whole set to change, which makes a history step or, with no history attached,
 * writes to the light directly. After a range or term edit showLight reads the light back into the
 * controls. The light pointer is null while there is nothing to edit, and the edit handlers then
 * do nothing.
 */
#include "gui/LightInfo.h"

#include <OgreException.h>
#include <OgreLight.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "gui/ColourPanel.h"
#include "gui/EditorMath.h"
#include "gui/FieldMark.h"
#include "gui/WindowPlacement.h"
#include "gui/SceneEdits.h"
#include "world/WorldEdits.h"
#include "scene/PickedObject.h"
#include "scene/PlacedNode.h"
#include "Kafle.h"

namespace kafle
{

namespace gui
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
    errorText = gui->findWidget<MyGUI::TextBox>("w4/error");
    // Must be read before showLight first runs, since showLight may widen the bar; it is the width
    // the bar returns to for lights that fit.
    sliderRange = rangeBar->getScrollRange();

    diffuseButton->eventMouseButtonClick += MyGUI::newDelegate(this, &LightInfo::hitDiffuse);
    specularButton->eventMouseButtonClick += MyGUI::newDelegate(this, &LightInfo::hitSpecular);
    deleteButton->eventMouseButtonClick += MyGUI::newDelegate(this, &LightInfo::hitDelete);
    acceptButton->eventMouseButtonClick += MyGUI::newDelegate(this, &LightInfo::hitAccept);
    closeButton->eventMouseButtonClick += MyGUI::newDelegate(this, &LightInfo::hitClose);
    saveButton->eventMouseButtonClick += MyGUI::newDelegate(this, &LightInfo::hitSave);
    rangeBar->eventScrollChangePosition += MyGUI::newDelegate(this, &LightInfo::scrollBar);
    castButton->eventMouseButtonClick += MyGUI::newDelegate(this, &LightInfo::hitSwitchCast);
    // Enter in a field applies it, as the button beside it does
    rangeEdit->eventEditSelectAccept += MyGUI::newDelegate(this, &LightInfo::fieldAccepted);
    linearEdit->eventEditSelectAccept += MyGUI::newDelegate(this, &LightInfo::fieldAccepted);
    quadraticEdit->eventEditSelectAccept += MyGUI::newDelegate(this, &LightInfo::fieldAccepted);

    // Nothing is selected yet, so the controls start disabled until setObject finds a light.
    setControlsEnabled(false);
}

// The delete and close buttons are not in the list: a node without a light can still be deleted,
// and the window can still be closed.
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
    // The gui:: qualifier is needed: inside the class the bare name finds this member, which would
    // call itself without end.
    return gui::realTostring(value, digits);
}

void LightInfo::setLightRange(float range)
{
    if (light == nullptr)
        return;
    // The slider path derives all the terms from the range, where hitAccept takes them as typed.
    // Colours and shadow casting come from settingsOf and so stay as they are.
    const Attenuation a = attenuationForRange(range);
    LightSettings s = WorldEdits::settingsOf(light);
    s.range = a.range;
    s.constant = a.constant;
    s.linear = a.linear;
    s.quadratic = a.quadratic;
    change(s, "Light range", "range");
}

// The settings replace everything the light has, so callers start from WorldEdits::settingsOf and
// change only their own fields; a half-filled struct would reset the rest. The light must not be
// null here. Of the callers, setLightRange passes a property name, while the typed fields and the
// shadow button pass an empty one.
void LightInfo::change(const LightSettings& settings, const std::string& stepName, const std::string& property)
{
    if (worldEdits != nullptr)
    {
        worldEdits->setLight(light, settings, stepName, property);
        return;
    }
    light->setAttenuation(settings.range, settings.constant, settings.linear, settings.quadratic);
    light->setCastShadows(settings.castShadows);
    light->setDiffuseColour(settings.diffuse);
    light->setSpecularColour(settings.specular);
}

void LightInfo::scrollBar(MyGUI::ScrollBar*, size_t position)
{
    if (light == nullptr)
        return;
    // range 0 would give infinite attenuation terms
    setLightRange(static_cast<float>(std::max<size_t>(position, 1)));
    // Puts the slider on the range the light now has, so a drag to 0 does not leave it standing at
    // 0. MyGUI raises no scroll event for a position set from code, so this does not call back
    // here.
    showLight();
}

// Needs a light; callers check for one first.
void LightInfo::showLight()
{
    const float range = light->getAttenuationRange();
    // the slider and the label both show the light's own range; a light wider
    // than the slider widens it
    const size_t position = static_cast<size_t>(std::trunc(std::min(std::max(range, 0.0f), 1.0e9f)));
    // Scroll positions run from 0 to range - 1, so the range has to be at least position + 1 and
    // is set before the position. A light of range 2500.7 gives position 2500 and needs a scroll
    // range of 2501 or more. The clamp above keeps the float within what the integer conversion
    // can take.
    rangeBar->setScrollRange(std::max(sliderRange, position + 1));
    rangeBar->setScrollPosition(position);
    rangeText->setCaption(formatGeneral(range, 6));
    rangeEdit->setCaption(formatGeneral(range, 6));
    linearEdit->setCaption(realTostring(light->getAttenuationLinear(), 9));
    quadraticEdit->setCaption(realTostring(light->getAttenuationQuadric(), 9));
}

void LightInfo::setObject(PickedObject* obj)
{
    // Stored even when null or without a light, because hitDelete works on the object and not on
    // the light.
    object = obj;
    // a node without a light of its own must not leave an earlier light editable
    light = nullptr;
    if (obj != nullptr)
    {
        PlacedNode* joint = PickedObject::getJointNode(obj);
        if (joint != nullptr)
        {
            for (Ogre::MovableObject* attached : joint->getAttachedObjects())
            {
                // The type name is what makes the cast below valid. The loop does not stop at a
                // match, so with several lights on the joint the last one is edited.
                if (attached->getMovableType() != "Light")
                    continue;
                light = static_cast<Ogre::Light*>(attached);
                castButton->setStateSelected(light->getCastShadows());
                showLight();
            }
        }
    }
    setControlsEnabled(light != nullptr);
    clearFieldMarks({rangeEdit, linearEdit, quadraticEdit}, errorText);
    // which light this is, as the colour picker names it
    window->setCaption(light != nullptr ? "Light \u2014 " + light->getName() : "Light");
}

void LightInfo::fieldAccepted(MyGUI::EditBox* field)
{
    // Enter in the range field applies all three fields; in a term field it applies the two terms
    // and leaves the range alone. The handlers ignore their sender, so the button is passed only
    // to fill the parameter.
    if (field == rangeEdit)
        hitAccept(acceptButton);
    else
        hitSave(saveButton);
}

void LightInfo::showWindow()
{
    window->setVisible(true);
    bringToFront(window);
}

void LightInfo::hitDiffuse(MyGUI::Widget*)
{
    if (light == nullptr)
        return;
    // The picker is given its light and colour before it is shown.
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

void LightInfo::hitDelete(MyGUI::Widget*)
{
    if (object != nullptr)
    {
        PlacedNode* joint = PickedObject::getJointNode(object);
        if (worldEdits != nullptr)
        {
            // the edits tell the picker and this window to let go first
            worldEdits->deleteObject(joint);
        }
        else
        {
            // the picker must not recolour a light that no longer exists
            if (joint != nullptr)
                for (Ogre::MovableObject* attached : joint->getAttachedObjects())
                    if (attached->getMovableType() == "Light")
                        colourPanel->forgetLight(static_cast<Ogre::Light*>(attached));
            std::string error;
            if (deletePlacedObject(joint, error))
                objectLeaving(joint);
            else
                std::cout << error << std::endl;
        }
    }
    // The window closes in every case, also when there was no object or the deletion was refused.
    window->setVisible(false);
}

void LightInfo::objectLeaving(Ogre::SceneNode* node)
{
    // Compares nodes rather than lights, so it also works for an object that holds no light. With
    // both pointers cleared, later clicks find nothing to act on.
    if (object == nullptr || !isBelow(PickedObject::getJointNode(object), node))
        return;
    object = nullptr;
    light = nullptr;
    setControlsEnabled(false);
    window->setVisible(false);
}

void LightInfo::refresh()
{
    // A hidden window is skipped, as setObject fills the controls on the next selection. Text
    // typed but not yet applied is replaced by the light's values.
    if (light != nullptr && window->getVisible())
    {
        castButton->setStateSelected(light->getCastShadows());
        showLight();
    }
}

void LightInfo::hitAccept(MyGUI::Widget*)
{
    if (light == nullptr)
        return;
    float range = 0.0f, linear = 0.0f, quadratic = 0.0f;
    if (!readFields(&range, linear, quadratic))
        return;
    LightSettings s = WorldEdits::settingsOf(light);
    s.range = range;
    // Ogre divides the light by constant + linear * d + quadratic * d * d. A constant of 1 gives
    // full strength at distance 0 and keeps the divisor from being zero when both terms are 0.
    // With linear 0.02 and quadratic 0.001, distance 100 gives 1 / (1 + 2 + 10), or 1/13.
    s.constant = 1.0f;
    s.linear = linear;
    s.quadratic = quadratic;
    change(s, "Light range", "");
    showLight();
}

// The outputs are filled one by one as the fields pass, so after a false return some may already
// hold new values; callers must drop them all.
bool LightInfo::readFields(float* range, float& linear, float& quadratic)
{
    clearFieldMarks({rangeEdit, linearEdit, quadraticEdit}, errorText);
    // the first refused field is marked and named; nothing changes
    struct Field
    {
        MyGUI::EditBox* edit;
        const char* name;
        NumberRule rule;
        float* out;
    };
    const Field fields[] = {{rangeEdit, "Range", RANGE_RULE, range},
                            {linearEdit, "Linear", ATTENUATION_RULE, &linear},
                            {quadraticEdit, "Quadratic", ATTENUATION_RULE, &quadratic}};
    for (const Field& f : fields)
    {
        // A null output means the caller does not want this field, so its text is neither checked
        // nor marked.
        if (f.out == nullptr)
            continue;
        const NumberCheck check = checkNumber(f.edit->getOnlyText(), f.rule);
        if (!check.ok)
        {
            markField(f.edit, errorText, f.name, check);
            return false;
        }
        *f.out = check.value;
    }
    return true;
}

void LightInfo::hitClose(MyGUI::Widget*)
{
    // Only hides the window: object and light stay set.
    window->setVisibleSmooth(false);
}

void LightInfo::hitSave(MyGUI::Widget*)
{
    if (light == nullptr)
        return;
    float linear = 0.0f, quadratic = 0.0f;
    // With null for the range, unusable text in the range field cannot block saving the terms;
    // showLight then overwrites that text with the light's own range.
    if (!readFields(nullptr, linear, quadratic))
        return;
    LightSettings s = WorldEdits::settingsOf(light);
    s.constant = 1.0f;
    s.linear = linear;
    s.quadratic = quadratic;
    change(s, "Attenuation", "");
    showLight();
}

void LightInfo::hitSwitchCast(MyGUI::Widget* sender)
{
    MyGUI::Button* button = sender->castType<MyGUI::Button>();
    // A MyGUI button does not change its selected state on a click, so the handler flips it and
    // uses the new state as the value.
    const bool cast = !button->getStateSelected();
    button->setStateSelected(cast);
    if (light != nullptr)
    {
        LightSettings s = WorldEdits::settingsOf(light);
        s.castShadows = cast;
        change(s, "Light shadows", "");
    }
}

} // namespace gui

} // namespace kafle
