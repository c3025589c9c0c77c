/*
 * Keeps the marker, hue strip, swatch and number fields showing one colour, and hands it to the
 * armed target on OK. Mouse input goes through pickAt to updateFromPoint, which mixes baseColour,
 * the pure hue, into currentColour and rewrites the fields. Typed text and loaded colours go the
 * other way, through updateFromColour, which places the marker and the strip. A target is armed by
 * one of the ambient, diffuse or specular setters, and show should follow that call because it
 * takes the caption from the targets.
 */
#include "gui/ColourPanel.h"

#include <OgreColourValue.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "world/WorldEdits.h"
#include "gui/ColourMath.h"
#include "gui/FieldMark.h"
#include "gui/WindowPlacement.h"
#include "Kafle.h"

namespace kafle
{

namespace gui
{

namespace
{
// The image boxes find their textures by these names, so creation and setImageTexture must use the
// same ones.
const char* const GRADIENT_TEXTURE = "ColourGradient";
const char* const MARK_TEXTURE = "ColourPickerMark";
const int MARK_SIZE = 16;
}

ColourPanel::ColourPanel(MyGUI::Gui* gui)
{
    // The layout has to be loaded first, since the lookups below search for the widgets it
    // creates.
    MyGUI::LayoutManager::getInstance().loadLayout("colourpanel.layout", "", nullptr);
    this->gui = gui;

    window = gui->findWidget<MyGUI::Window>("WindowColorPanel");
    window->setVisible(false);

    colourRect = gui->findWidget<MyGUI::ImageBox>("widget_ColourRect");
    colourView = gui->findWidget<MyGUI::Widget>("widget_ColourView");
    picker = gui->findWidget<MyGUI::ImageBox>("image_Picker");
    editRed = gui->findWidget<MyGUI::EditBox>("edit_Red");
    editGreen = gui->findWidget<MyGUI::EditBox>("edit_Green");
    editBlue = gui->findWidget<MyGUI::EditBox>("edit_Blue");
    rangeBar = gui->findWidget<MyGUI::ScrollBar>("scroll_Range");
    okButton = gui->findWidget<MyGUI::Button>("button_OK");
    cancelButton = gui->findWidget<MyGUI::Button>("Button_Cancel");
    message = gui->findWidget<MyGUI::TextBox>("text_Message");

    colourRect->eventMouseButtonPressed += MyGUI::newDelegate(this, &ColourPanel::notifyMouseButtonPressed);
    colourRect->eventMouseDrag += MyGUI::newDelegate(this, &ColourPanel::notifyMouseDrag);
    // The marker lies over the field and receives the drag when it is grabbed itself. The same
    // handler serves both because it works from absolute coordinates and ignores the sender.
    picker->eventMouseDrag += MyGUI::newDelegate(this, &ColourPanel::notifyMouseDrag);
    rangeBar->eventScrollChangePosition += MyGUI::newDelegate(this, &ColourPanel::colourBarMoved);
    editRed->eventEditTextChange += MyGUI::newDelegate(this, &ColourPanel::notifyEditTextChange);
    editGreen->eventEditTextChange += MyGUI::newDelegate(this, &ColourPanel::notifyEditTextChange);
    editBlue->eventEditTextChange += MyGUI::newDelegate(this, &ColourPanel::notifyEditTextChange);
    for (MyGUI::EditBox* field : {editRed, editGreen, editBlue})
        field->eventEditSelectAccept += MyGUI::newDelegate(this, &ColourPanel::fieldAccepted);
    okButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ColourPanel::okClicked);
    cancelButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ColourPanel::cancelClicked);

    colourRange = hueStops();

    createPickerMark();
    createTexture();
    // Comes last because it writes into the gradient texture and reads the marker and the strip.
    updateFirst();
}

ColourPanel::~ColourPanel()
{
    destroyTexture();
    if (markTexture != nullptr)
        MyGUI::RenderManager::getInstance().destroyTexture(markTexture);
}

void ColourPanel::show()
{
    window->setCaption(targets.caption());
    window->setVisibleSmooth(true);
    bringToFront(window);
}

// Leaves the target armed, unlike cancelClicked, which also clears it.
void ColourPanel::hide()
{
    window->setVisibleSmooth(false);
}

bool ColourPanel::isVisible() const
{
    return window->getVisible();
}

void ColourPanel::createTexture()
{
    MyGUI::RenderManager& render = MyGUI::RenderManager::getInstance();
    texture = render.createTexture(GRADIENT_TEXTURE);
    // Write usage is needed because updateTexture locks this texture again for every new hue. The
    // size must stay GRADIENT_SIZE in both directions, as fillGradient writes exactly that many
    // texels.
    texture->createManual(GRADIENT_SIZE, GRADIENT_SIZE,
                          MyGUI::TextureUsage::Static | MyGUI::TextureUsage::Write,
                          MyGUI::PixelFormat::R8G8B8A8);
    colourRect->setImageTexture(GRADIENT_TEXTURE);
}

void ColourPanel::destroyTexture()
{
    if (texture == nullptr)
        return;
    MyGUI::RenderManager::getInstance().destroyTexture(texture);
    texture = nullptr;
}

// A small ring that stays readable on light and dark parts of the field.
void ColourPanel::createPickerMark()
{
    markTexture = MyGUI::RenderManager::getInstance().createTexture(MARK_TEXTURE);
    markTexture->createManual(MARK_SIZE, MARK_SIZE,
                              MyGUI::TextureUsage::Static | MyGUI::TextureUsage::Write,
                              MyGUI::PixelFormat::R8G8B8A8);
    uint8_t* data = static_cast<uint8_t*>(markTexture->lock(MyGUI::TextureUsage::Write));
    // The centre is 7.5, between the middle texels, so the ring is symmetric in an even-sized
    // texture.
    const float c = (MARK_SIZE - 1) / 2.0f;
    for (int y = 0; y < MARK_SIZE; ++y)
    {
        for (int x = 0; x < MARK_SIZE; ++x)
        {
            const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
            uint8_t* t = data + (y * MARK_SIZE + x) * 4;
            uint8_t value = 0, alpha = 0;
            // A white band with a black one on either side. Texel (13, 7) is about 5.5 from the
            // centre and turns white, (11, 7) is about 3.5 away and turns black, and (7, 7) keeps
            // alpha 0, so the field shows through the middle.
            if (d >= 5.0f && d < 6.5f)
            {
                value = 255;
                alpha = 255;
            }
            else if ((d >= 3.5f && d < 5.0f) || (d >= 6.5f && d < 7.5f))
            {
                value = 0;
                alpha = 255;
            }
            t[0] = t[1] = t[2] = value;
            t[3] = alpha;
        }
    }
    markTexture->unlock();
    picker->setImageTexture(MARK_TEXTURE);
}

void ColourPanel::updateTexture(const MyGUI::Colour& colour)
{
    // The old contents are not needed, since fillGradient overwrites each texel before the unlock.
    uint8_t* data = static_cast<uint8_t*>(texture->lock(MyGUI::TextureUsage::Write));
    fillGradient(data, colour);
    texture->unlock();
}

void ColourPanel::updateFromPoint(const MyGUI::IntPoint& point)
{
    const MyGUI::IntSize size = colourRect->getSize();
    // Turns pixels into a 0 to 1 share of the field: 50 on a field 200 wide gives 0.25. A field
    // without width or height counts as 0 instead of dividing by zero.
    const float x = size.width > 0 ? static_cast<float>(point.left) / size.width : 0.0f;
    const float y = size.height > 0 ? static_cast<float>(point.top) / size.height : 0.0f;
    // The current colour is also passed as keepAlpha, so picking changes red, green and blue but
    // not its alpha.
    currentColour = colourAtPoint(baseColour, x, y, currentColour);
    colourView->setColour(currentColour);
    editRed->setCaption(std::to_string(componentToByte(currentColour.red)));
    editGreen->setCaption(std::to_string(componentToByte(currentColour.green)));
    editBlue->setCaption(std::to_string(componentToByte(currentColour.blue)));
    clearMarks();
}

// Points are relative to the gradient field; the marker itself is placed in
// its parent's coordinates, shifted by the field's own offset.
void ColourPanel::pickAt(MyGUI::IntPoint point)
{
    const MyGUI::IntSize size = colourRect->getSize();
    // A drag may run outside the field; the marker then stays on the edge. On a field 200 wide,
    // -15 becomes 0 and 230 becomes 200, and 200 itself is allowed because it stands for the full
    // hue.
    point.left = std::max(0, std::min(point.left, size.width));
    point.top = std::max(0, std::min(point.top, size.height));
    const MyGUI::IntPoint origin = colourRect->getPosition();
    // The widget is placed by its corner, so half its size is taken off. With the field at 10, a
    // point at 50 and a marker 16 wide, the corner goes to 10 + 50 - 8 = 52.
    picker->setPosition(origin.left + point.left - picker->getWidth() / 2,
                        origin.top + point.top - picker->getHeight() / 2);
    updateFromPoint(point);
}

void ColourPanel::notifyMouseButtonPressed(MyGUI::Widget* sender, int left, int top,
                                           MyGUI::MouseButton id)
{
    // A press is treated as the first step of a drag, so a plain click also moves the marker.
    notifyMouseDrag(sender, left, top, id);
}

void ColourPanel::notifyMouseDrag(MyGUI::Widget*, int left, int top, MyGUI::MouseButton id)
{
    if (id != MyGUI::MouseButton::Left)
        return;
    const MyGUI::IntPoint field = colourRect->getAbsolutePosition();
    pickAt(MyGUI::IntPoint(left - field.left, top - field.top));
}

void ColourPanel::colourBarMoved(MyGUI::ScrollBar*, size_t position)
{
    // The position must be below the scroll range, otherwise hueFromStrip throws.
    const StripHue hue = hueFromStrip(rangeBar->getScrollRange(), position);
    baseColour.red = hue.base.red;
    baseColour.green = hue.base.green;
    baseColour.blue = hue.base.blue;
    updateTexture(baseColour);

    // Works out the marker's centre relative to the field, the reverse of pickAt: 52 + 8 - 10 =
    // 50. The marker itself stays put; only the hue beneath it changes, so updateFromPoint is
    // called directly.
    const MyGUI::IntPoint origin = colourRect->getPosition();
    updateFromPoint(MyGUI::IntPoint(
        picker->getLeft() + picker->getWidth() / 2 - origin.left,
        picker->getTop() + picker->getHeight() / 2 - origin.top));
}

void ColourPanel::updateFirst()
{
    // Called by hand so that the hue, the texture and the fields agree with the strip's starting
    // position; the handler does not use its sender, so null will do.
    colourBarMoved(nullptr, rangeBar->getScrollPosition());
    const MyGUI::IntSize size = colourRect->getSize();
    const MyGUI::IntPoint marker = picker->getAbsolutePosition();
    const MyGUI::IntPoint field = colourRect->getAbsolutePosition();
    // Shifts the marker's starting corner by half the field's size. A marker laid out at the
    // field's own corner thus ends in the middle, and pickAt clamps any other start to the field.
    pickAt(MyGUI::IntPoint(marker.left + size.width / 2 - field.left,
                           marker.top + size.height / 2 - field.top));
}

// Brings the controls in line with a colour that did not come from the marker or the strip. It
// leaves the number fields alone, because rewriting them here would change the text while the user
// is typing; setColour fills them itself.
void ColourPanel::updateFromColour(const MyGUI::Colour& colour)
{
    currentColour = colour;
    const MyGUI::IntSize size = colourRect->getSize();
    const ColourPlacement place =
        placeColour(colour, size.width, size.height, rangeBar->getScrollRange());

    const MyGUI::IntPoint origin = colourRect->getPosition();
    picker->setPosition(origin.left + place.pickerX - picker->getWidth() / 2,
                        origin.top + place.pickerY - picker->getHeight() / 2);
    rangeBar->setScrollPosition(place.stripPosition);

    // The hue comes from the placement and not from the strip position, which is cut to a whole
    // number and would lose part of it.
    baseColour.red = place.base.red;
    baseColour.green = place.base.green;
    baseColour.blue = place.base.blue;
    updateTexture(baseColour);
    colourView->setColour(currentColour);
}

void ColourPanel::notifyEditTextChange(MyGUI::EditBox*)
{
    // the colour follows the fields only while all three hold components;
    // the text stays as typed, so the user sees what was refused
    MyGUI::Colour typed(0.0f, 0.0f, 0.0f, 1.0f);
    if (readFields(typed))
        updateFromColour(typed);
}

bool ColourPanel::readFields(MyGUI::Colour& colour)
{
    // Old marks go first, so a field corrected since the last check does not stay marked.
    clearMarks();
    const struct
    {
        MyGUI::EditBox* field;
        const char* name;
        float* component;
    } fields[] = {{editRed, "Red", &colour.red}, {editGreen, "Green", &colour.green}, {editBlue, "Blue", &colour.blue}};
    // Stops at the first refused field, by which time earlier components are already written, so
    // callers may use the colour only when the result is true. Values are scaled by 255: 51
    // becomes 0.2.
    for (const auto& f : fields)
    {
        const NumberCheck check = checkComponent(f.field->getOnlyText());
        if (!check.ok)
        {
            markField(f.field, message, f.name, check);
            return false;
        }
        *f.component = check.value / 255.0f;
    }
    return true;
}

void ColourPanel::clearMarks()
{
    clearFieldMarks({editRed, editGreen, editBlue}, message);
}

void ColourPanel::fieldAccepted(MyGUI::EditBox*)
{
    // Enter takes the same path as the button, including the check of all three fields.
    okClicked(okButton);
}

MyGUI::Colour ColourPanel::getSaturate(const MyGUI::Colour& colour) const
{
    return saturateColour(colour);
}

float& ColourPanel::byIndex(MyGUI::Colour& colour, size_t index)
{
    // The gui:: prefix is required: the member hides the free function, and without it this would
    // call itself.
    return gui::byIndex(colour, index);
}

void ColourPanel::setColour(Ogre::ColourValue& colour)
{
    // Clamping comes before the fields are filled, so they get values they would accept: a
    // component of 1.5 shows as 255. The caller's colour is not changed.
    const MyGUI::Colour clamped =
        getSaturate(MyGUI::Colour(colour.r, colour.g, colour.b, colour.a));
    editRed->setCaption(std::to_string(componentToByte(clamped.red)));
    editGreen->setCaption(std::to_string(componentToByte(clamped.green)));
    editBlue->setCaption(std::to_string(componentToByte(clamped.blue)));
    clearMarks();
    updateFromColour(clamped);
}

void ColourPanel::setAmbientColour(Ogre::SceneManager* sceneManager)
{
    // The target is armed first, then the present colour is loaded, so the controls start from
    // what the target shows now. The scene passed in is only read here; okClicked uses the one
    // given to setScene.
    targets.armAmbient();
    Ogre::ColourValue colour = sceneManager->getAmbientLight();
    setColour(colour);
}

void ColourPanel::setDiffuseColour(Ogre::Light* light)
{
    targets.armDiffuse(light);
    Ogre::ColourValue colour = light->getDiffuseColour();
    setColour(colour);
}

void ColourPanel::setSpecularColour(Ogre::Light* light)
{
    targets.armSpecular(light);
    Ogre::ColourValue colour = light->getSpecularColour();
    setColour(colour);
}

void ColourPanel::forgetLight(Ogre::Light* light)
{
    targets.forget(light);
    window->setCaption(targets.caption());
    // Hides the window only when no target is left, so forgetting some other light does not
    // interrupt the user.
    if (!targets.armed() && window->getVisible())
        window->setVisible(false);
}

void ColourPanel::okClicked(MyGUI::Widget*)
{
    // a refused field is not applied, nor the colour from before it
    MyGUI::Colour typed;
    if (!readFields(typed))
        return;
    // The fields were read only to check them; what is applied is currentColour. A light loaded at
    // 0.5 shows 127 but is written back as 0.5, not as 127 / 255. Alpha is always set to 1.
    const Ogre::ColourValue colour(currentColour.red, currentColour.green, currentColour.blue, 1.0f);
    if (worldEdits == nullptr)
    {
        targets.apply(colour, sceneManager);
        return;
    }
    // With nothing armed neither branch runs and OK changes nothing. After a successful OK the
    // window stays open and the target armed, so further colours can be tried.
    if (targets.ambient())
        worldEdits->setAmbient(colour);
    else if (Ogre::Light* light = targets.light())
    {
        // setLight takes a complete set of settings, so it starts from the light's current ones
        // and replaces only the colour being edited.
        LightSettings settings = WorldEdits::settingsOf(light);
        if (targets.diffuse())
            settings.diffuse = colour;
        if (targets.specular())
            settings.specular = colour;
        worldEdits->setLight(light, settings, targets.diffuse() ? "Diffuse colour" : "Specular colour",
                             targets.diffuse() ? "diffuse" : "specular");
    }
}

void ColourPanel::cancelClicked(MyGUI::Widget*)
{
    // Colours already applied with OK stay; only the window and the target are dropped.
    window->setVisible(false);
    targets.clear();
}

} // namespace gui

} // namespace kafle
