#pragma once

#include <MyGUI.h>

#include <string>

#include "gui/InfoWindow.h"
#include "Kafle.h"

namespace Ogre
{
class Light;
class SceneNode;
}

namespace kafle
{

class WorldEdits;
struct LightSettings;

namespace gui
{
class ColourPanel;

// Inspector of a placed light ("w4"): range slider with the derived
// attenuation, exact range and attenuation fields, diffuse and specular
// colour through the colour picker, shadow casting, and delete. The caption
// names the light. The controls are disabled while the selected node holds
// no light.
class LightInfo : public InfoWindow
{
public:
    LightInfo(MyGUI::Gui* gui, ColourPanel* colourPanel);

    void setObject(PickedObject* object) override;
    void showWindow() override;
    Ogre::Light* getLight() const { return light; }
    // Changes become steps of the edit history through these.
    void setWorldEdits(WorldEdits* edits) { worldEdits = edits; }
    // The light's object leaves the scene: the window lets go of it.
    void objectLeaving(Ogre::SceneNode* node);
    // After an undo or redo: the controls follow the light.
    void refresh();

    void hitDiffuse(MyGUI::Widget* sender);
    void hitSpecular(MyGUI::Widget* sender);
    void hitDelete(MyGUI::Widget* sender);
    void hitAccept(MyGUI::Widget* sender);
    void hitClose(MyGUI::Widget* sender);
    void hitSave(MyGUI::Widget* sender);
    void scrollBar(MyGUI::ScrollBar* bar, size_t position);
    void hitSwitchCast(MyGUI::Widget* sender);
    // Enter in the range field applies it; in a term field, the terms.
    void fieldAccepted(MyGUI::EditBox* field);
    void setLightRange(float range);
    std::string realTostring(float value, int digits);

private:
    void setControlsEnabled(bool enabled);
    void change(const LightSettings& settings, const std::string& stepName, const std::string& property);
    // Range slider, range label and the three fields from the light.
    void showLight();
    // Checks the fields (range only when asked for); false, with the first
    // refused field marked, when one is refused.
    bool readFields(float* range, float& linear, float& quadratic);

    MyGUI::Gui* gui = nullptr;
    WorldEdits* worldEdits = nullptr;
    MyGUI::Window* window = nullptr;
    PickedObject* object = nullptr;
    Ogre::Light* light = nullptr;
    ColourPanel* colourPanel = nullptr;
    MyGUI::ScrollBar* rangeBar = nullptr;
    MyGUI::TextBox* rangeText = nullptr;
    MyGUI::EditBox* rangeEdit = nullptr;
    MyGUI::Button* castButton = nullptr;
    MyGUI::EditBox* linearEdit = nullptr;
    MyGUI::EditBox* quadraticEdit = nullptr;
    MyGUI::Widget* diffuseButton = nullptr;
    MyGUI::Widget* specularButton = nullptr;
    MyGUI::Widget* acceptButton = nullptr;
    MyGUI::Widget* saveButton = nullptr;
    MyGUI::TextBox* errorText = nullptr;
    // The slider's range in the layout; wider lights widen it for a while.
    size_t sliderRange = 0;
};

} // namespace gui

} // namespace kafle
