#pragma once

#include <MyGUI.h>

#include <vector>

#include "gui/ColourTargets.h"
#include "Kafle.h"

namespace Ogre
{
class ColourValue;
class Light;
class SceneManager;
}

namespace kafle
{

class WorldEdits;

namespace gui
{

// Non-modal colour picker: a hue strip, a saturation / brightness field with a
// draggable marker, a swatch and three 0..255 fields. OK applies the colour to
// the armed target (ambient light, a light's diffuse or specular colour),
// which the caption names; Cancel closes the window and disarms it. A field
// that cannot hold a component (0..255) is marked with the reason and the
// colour stays as it was; OK then applies nothing. Enter in a field is OK.
// Loads "colourpanel.layout".
class ColourPanel
{
public:
    explicit ColourPanel(MyGUI::Gui* gui);
    virtual ~ColourPanel();

    void show();
    void hide();
    bool isVisible() const;

    const MyGUI::Colour& getColour() const { return currentColour; }
    // Loads a colour into the controls without applying it anywhere.
    void setColour(Ogre::ColourValue& colour);

    // OK's changes become steps of the edit history through these.
    void setWorldEdits(WorldEdits* edits) { worldEdits = edits; }
    // Where a colour goes when there is no edit path to record it.
    void setScene(Ogre::SceneManager* scene) { sceneManager = scene; }

    void setAmbientColour(Ogre::SceneManager* sceneManager);
    void setDiffuseColour(Ogre::Light* light);
    void setSpecularColour(Ogre::Light* light);
    // Drops the light from the targets when it is the one targeted, so that
    // OK never touches a light that is about to be destroyed. A picker left
    // with nothing to recolour closes.
    void forgetLight(Ogre::Light* light);

    void notifyMouseButtonPressed(MyGUI::Widget* sender, int left, int top,
                                  MyGUI::MouseButton id);
    void notifyMouseDrag(MyGUI::Widget* sender, int left, int top, MyGUI::MouseButton id);
    void colourBarMoved(MyGUI::ScrollBar* sender, size_t position);
    void notifyEditTextChange(MyGUI::EditBox* sender);
    void okClicked(MyGUI::Widget* sender);
    void cancelClicked(MyGUI::Widget* sender);
    void fieldAccepted(MyGUI::EditBox* sender);

private:
    void createTexture();
    void destroyTexture();
    void updateTexture(const MyGUI::Colour& colour);
    void updateFirst();
    void updateFromPoint(const MyGUI::IntPoint& point);
    void updateFromColour(const MyGUI::Colour& colour);
    MyGUI::Colour getSaturate(const MyGUI::Colour& colour) const;
    float& byIndex(MyGUI::Colour& colour, size_t index);
    // Moves the marker's centre to a point of the field and takes its colour.
    void pickAt(MyGUI::IntPoint point);
    void createPickerMark();
    // The colour of the three fields; false, with the first refused field
    // marked and named, when one cannot be used.
    bool readFields(MyGUI::Colour& colour);
    // The fields were written from the colour: no mark is left.
    void clearMarks();

    MyGUI::Gui* gui = nullptr;
    MyGUI::ImageBox* colourRect = nullptr;
    MyGUI::Widget* colourView = nullptr;
    MyGUI::ImageBox* picker = nullptr;
    MyGUI::EditBox* editRed = nullptr;
    MyGUI::EditBox* editGreen = nullptr;
    MyGUI::EditBox* editBlue = nullptr;
    MyGUI::ScrollBar* rangeBar = nullptr;
    MyGUI::Button* okButton = nullptr;
    MyGUI::Button* cancelButton = nullptr;
    MyGUI::TextBox* message = nullptr;
    MyGUI::Colour currentColour;
    MyGUI::Colour baseColour;
    std::vector<MyGUI::Colour> colourRange;
    MyGUI::ITexture* texture = nullptr;
    MyGUI::Window* window = nullptr;
    ColourTargets targets;
    MyGUI::ITexture* markTexture = nullptr;
    WorldEdits* worldEdits = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
};

} // namespace gui

} // namespace kafle
