// The editor's windows with the world's layouts and GUI kit under GL: where
// they stand after the render window is resized, what Escape closes first, a
// notice that waits for a question, number fields that refuse what they
// cannot use (and so block what would use them), Enter in a number field,
// inspectors that follow undo and name what they show, and the Objects
// sheet's scatter brush. Needs an X
// display (label "gl").

#include "support/GlOgre.h"
#include "support/HeadlessOgre.h"

#include <OgreEntity.h>
#include <OgreLight.h>

#include <MyGUI_OgrePlatform.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "world/EditorWorld.h"
#include "world/WorldEdits.h"
#include "gui/BrushControls.h"
#include "gui/EditorMath.h"
#include "gui/ChoiceDialog.h"
#include "gui/FieldMark.h"
#include "gui/InfoWindow.h"
#include "gui/Interface.h"
#include "gui/ScatterControls.h"
#include "scene/PickedObject.h"
#include "scene/PlacedNode.h"
#include "terrain/BrushTools.h"
#include "terrain/TerrainPager.h"

using namespace kafle;

using kafle::gui::EscapeStep;

namespace
{

class EditorWindowsGL : public GlOgre
{
protected:
    void SetUp() override
    {
        GlOgre::SetUp();
        if (HasFatalFailure())
            return;
        Ogre::Camera* camera = sceneManager->createCamera("camera");
        sceneManager->getRootSceneNode()->createChildSceneNode()->attachObject(camera);
        engine->window->addViewport(camera);  // the GUI draws into the first viewport
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(worldPath("Media/gui"), "FileSystem", "General");
        groups.addResourceLocation("/usr/share/fonts/truetype/dejavu", "FileSystem", "General");
        groups.initialiseAllResourceGroups();
        platform = new MyGUI::OgrePlatform();
        platform->initialise(engine->window, sceneManager, "General", "MyGUI.log");
        gui = new MyGUI::Gui();
        gui->initialise("MyGUI_Core.xml");
        // the editor's window at its usual size, whatever the test window's
        setView(1024, 768);
        for (const char* layout :
             {"main.layout", "menubar.layout", "objectinfo.layout", "lightinfo.layout", "overview.layout",
              "dialogs.layout"})
            MyGUI::LayoutManager::getInstance().loadLayout(layout, "", nullptr);

        // the editor's windows live until the process ends, as in the editor
        editorInterface = new kafle::gui::Interface(gui);
        edits = std::make_unique<WorldEdits>(sceneManager, nullptr, nullptr);
        edits->setClock([this] { return clock; });
        edits->history().setListener([this] { editorInterface->historyChanged(); });
        // a world of the scene only: its mode, brush and scene for the windows
        world = std::make_unique<EditorWorld>(sceneManager, nullptr);
        editorInterface->setWorld(world.get());
        editorInterface->setWorldEdits(edits.get());
        editorInterface->setWindowWidth(1024);
    }

    void TearDown() override
    {
        edits.reset();
        world.reset();
        if (gui)
        {
            gui->shutdown();
            delete gui;
        }
        if (platform)
        {
            platform->shutdown();
            delete platform;
        }
        GlOgre::TearDown();
    }

    static void setView(int width, int height)
    {
        MyGUI::OgreRenderManager& render = MyGUI::OgreRenderManager::getInstance();
        render.setViewSize(width, height);
        MyGUI::LayerManager::getInstance().resizeView(render.getViewSize());
    }
    // What the editor does when its window is resized.
    void resize(int width, int height)
    {
        setView(width, height);
        editorInterface->setWindowWidth(unsigned(width));
    }

    template <typename T>
    T* widget(const std::string& name) const
    {
        return gui->findWidget<T>(name);
    }
    MyGUI::IntPoint placeOf(const std::string& name) const { return widget<MyGUI::Widget>(name)->getPosition(); }
    bool shown(const std::string& name) const { return widget<MyGUI::Widget>(name)->getVisible(); }

    // A click as the mouse makes it, at view coordinates.
    static void clickAt(MyGUI::IntPoint p)
    {
        auto& input = MyGUI::InputManager::getInstance();
        input.injectMouseMove(p.left, p.top, 0);
        input.injectMousePress(p.left, p.top, MyGUI::MouseButton::Left);
        input.injectMouseRelease(p.left, p.top, MyGUI::MouseButton::Left);
    }
    void clickOn(const std::string& name) const { clickAt(widget<MyGUI::Widget>(name)->getAbsoluteCoord().point() + MyGUI::IntPoint(8, 8)); }
    // The widget a click at a point would reach, or one of its parents.
    bool reaches(MyGUI::IntPoint p, const std::string& name) const
    {
        for (MyGUI::Widget* w = MyGUI::LayerManager::getInstance().getWidgetFromPoint(p.left, p.top); w != nullptr;
             w = w->getParent())
            if (w->getName() == name)
                return true;
        return false;
    }
    MyGUI::IntPoint middleOf(const std::string& name) const
    {
        const MyGUI::IntCoord c = widget<MyGUI::Widget>(name)->getAbsoluteCoord();
        return {c.left + c.width / 2, c.top + c.height / 2};
    }

    // Typing replaces a field's text and tells its handlers; Enter accepts it.
    void type(const std::string& field, const std::string& text) const
    {
        MyGUI::EditBox* edit = widget<MyGUI::EditBox>(field);
        edit->setOnlyText(text);
        edit->eventEditTextChange(edit);
    }
    void enter(const std::string& field) const
    {
        MyGUI::EditBox* edit = widget<MyGUI::EditBox>(field);
        edit->eventEditSelectAccept(edit);
    }
    std::string text(const std::string& name) const
    {
        return widget<MyGUI::TextBox>(name)->getCaption().asUTF8();
    }
    bool markedRefused(const std::string& field) const
    {
        return !kafle::gui::refusalOf(widget<MyGUI::EditBox>(field)).empty();
    }

    // A placed object (a cube on its joint node) or a lamp, as the scene
    // reader makes them.
    kafle::PlacedNode* place(const std::string& name, int type)
    {
        auto* joint = new kafle::PlacedNode(sceneManager, name);
        joint->setJoint(true);
        joint->setTyp(type);
        sceneManager->getRootSceneNode()->addChild(joint);
        if (type == kafle::PlacedNode::TYPE_OBJECT)
            joint->attachObject(sceneManager->createEntity(name + "Entity", Ogre::SceneManager::PT_CUBE));
        else
            joint->attachObject(sceneManager->createLight(name + "Light1"));
        return joint;
    }
    kafle::gui::InfoWindow* inspect(kafle::PlacedNode* joint)
    {
        kafle::PickedObject* held = kafle::PickedObject::from(joint->getAttachedObject(0));
        kafle::gui::InfoWindow* inspector = editorInterface->selectWindow(held);
        editorInterface->hideInspectors();
        inspector->setObject(held);
        inspector->showWindow();
        return inspector;
    }
    // Moves a slider as a drag does.
    void slide(const std::string& name, size_t position)
    {
        MyGUI::ScrollBar* bar = widget<MyGUI::ScrollBar>(name);
        bar->setScrollPosition(position);
        bar->eventScrollChangePosition(bar, position);
        clock += 5000;  // a separate gesture, not merged with the one before
    }

    MyGUI::OgrePlatform* platform = nullptr;
    MyGUI::Gui* gui = nullptr;
    kafle::gui::Interface* editorInterface = nullptr;
    std::unique_ptr<WorldEdits> edits;
    std::unique_ptr<EditorWorld> world;
    uint64_t clock = 1000;
};

} // namespace

// A small window keeps every window inside it and below the menu bar, whose
// World and Edit stay clickable; a large one again gives each window back
// its own place, the layout's or where the user moved it. A notice shows in
// the middle of the window it is shown in.
TEST_F(EditorWindowsGL, WindowsStayReachableAcrossResizes)
{
    const int menuBottom = widget<MyGUI::Widget>("pop")->getBottom();
    ASSERT_GT(menuBottom, 0);
    const MyGUI::IntPoint tools = placeOf("w1"), inspector = placeOf("w3"), picker = placeOf("WindowColorPanel");
    EXPECT_EQ(tools, MyGUI::IntPoint(8, 34));
    widget<MyGUI::Widget>("w3")->setVisible(true);
    editorInterface->clickShowPanelColor(nullptr);

    resize(400, 300);
    const char* windows[] = {"w1", "w2", "w3", "w4", "w5", "w6", "WindowColorPanel"};
    for (const char* name : windows)
    {
        SCOPED_TRACE(name);
        const MyGUI::IntCoord c = widget<MyGUI::Widget>(name)->getCoord();
        EXPECT_GE(c.left, 0);
        EXPECT_GE(c.top, menuBottom) << "over the menu bar";
        if (c.width <= 400)
        {
            EXPECT_LE(c.right(), 400);
        }
        if (c.height <= 300 - menuBottom)
        {
            EXPECT_LE(c.bottom(), 300);
        }
        else
        {
            EXPECT_EQ(c.top, menuBottom) << "too tall: its caption just below the bar";
        }
    }
    EXPECT_EQ(widget<MyGUI::Widget>("pop")->getWidth(), 400);
    EXPECT_TRUE(reaches({34, 12}, "pop/world"));
    EXPECT_TRUE(reaches({104, 12}, "pop/edit"));

    editorInterface->showNotice("The world has been saved.");
    const MyGUI::IntCoord notice = widget<MyGUI::Widget>("w2")->getCoord();
    EXPECT_EQ(notice.left, (400 - notice.width) / 2) << "in the middle of the window as it is now";
    EXPECT_GE(notice.top, menuBottom);
    EXPECT_TRUE(reaches(middleOf("w2/zamknij"), "w2/zamknij")) << "its OK is clickable";

    resize(1024, 768);
    EXPECT_EQ(placeOf("w1"), tools) << "the tools window is back where it was";
    EXPECT_EQ(placeOf("w3"), inspector);
    EXPECT_EQ(placeOf("WindowColorPanel"), picker);
    EXPECT_EQ(placeOf("w2").left, (1024 - notice.width) / 2);

    // a place the user chose is the one the window comes back to
    widget<MyGUI::Widget>("w1")->setPosition(700, 200);
    resize(640, 480);
    EXPECT_LE(widget<MyGUI::Widget>("w1")->getCoord().right(), 640);
    resize(1024, 768);
    EXPECT_EQ(placeOf("w1"), MyGUI::IntPoint(700, 200));
}

// One Escape closes one thing, the innermost first: a question, a dropped
// menu or list, the file dialog, a field's focus, the notice, the colour
// picker (as its Cancel), an inspector; then it is the quit's turn.
TEST_F(EditorWindowsGL, EscapeClosesTheInnermostThingFirst)
{
    widget<MyGUI::Widget>("w3")->setVisible(true);
    editorInterface->clickShowPanelColor(nullptr);
    editorInterface->showNotice("The world has been saved.");

    clickOn("pop/world");
    ASSERT_TRUE(shown("pop/worldmenu")) << "the click dropped the World menu";
    EXPECT_EQ(editorInterface->escape({}), EscapeStep::CloseMenu);
    EXPECT_FALSE(shown("pop/worldmenu"));
    // the bar is no longer dropping menus: passing over Edit opens nothing
    MyGUI::InputManager::getInstance().injectMouseMove(middleOf("pop/edit").left, middleOf("pop/edit").top, 0);
    EXPECT_FALSE(shown("pop/editmenu"));
    EXPECT_TRUE(shown("w2")) << "one thing per Escape";

    // a combo box's list (the object groups, on the Objects sheet), closed
    // with the cursor still over the box, as it is right after the click that
    // dropped it (the list stayed open there, and the next click only closed it)
    widget<MyGUI::TabControl>("tabs")->setIndexSelected(2);
    clickOn("tb3/combo");
    MyGUI::Widget* list = MyGUI::InputManager::getInstance().getKeyFocusWidget();
    ASSERT_TRUE(list != nullptr && list->getVisible()) << "the click dropped the list";
    kafle::gui::OpenParts inField;
    inField.field = true;  // the combo box has the keyboard while its list is down
    ASSERT_EQ(editorInterface->escape(inField), EscapeStep::CloseList);
    EXPECT_EQ(MyGUI::InputManager::getInstance().getKeyFocusWidget(), nullptr);
    EXPECT_FALSE(list->getVisible()) << "the list is still drawn";
    clickOn("tb3/combo");
    EXPECT_TRUE(list->getVisible()) << "one click drops it again";
    ASSERT_EQ(editorInterface->escape(inField), EscapeStep::CloseList);
    EXPECT_FALSE(list->getVisible());
    EXPECT_EQ(editorInterface->escape({}), EscapeStep::CloseNotice) << "the list is gone";

    kafle::gui::OpenParts question;
    question.question = true;
    EXPECT_EQ(editorInterface->escape(question), EscapeStep::AnswerQuestion);
    EXPECT_TRUE(shown("WindowColorPanel")) << "the caller answers the question; nothing else closes";
    EXPECT_EQ(editorInterface->escape(inField), EscapeStep::LeaveField);
    EXPECT_EQ(editorInterface->escape({}), EscapeStep::CancelPicker);
    EXPECT_FALSE(shown("WindowColorPanel"));
    EXPECT_TRUE(shown("w3"));
    EXPECT_EQ(editorInterface->escape({}), EscapeStep::CloseInspector);
    EXPECT_FALSE(shown("w3"));
    EXPECT_EQ(editorInterface->escape({}), EscapeStep::Quit) << "nothing left open";
}

// A notice asked for under a modal question waits for it to be answered, and
// one that was open steps back behind it: a notice's OK under a modal window
// could not be pressed.
TEST_F(EditorWindowsGL, ANoticeWaitsUntilTheQuestionIsAnswered)
{
    kafle::gui::ChoiceDialog question(gui, "w5", {"w5/save", "w5/discard", "w5/cancel"});
    editorInterface->showNotice("Saving the world... 40 %");
    ASSERT_TRUE(shown("w2"));

    question.ask("Save changes before quitting?", [](size_t) {});
    editorInterface->updateNotice();
    EXPECT_FALSE(shown("w2")) << "stepped back behind the question";
    editorInterface->showNotice("The world has been saved.");
    editorInterface->updateNotice();
    EXPECT_FALSE(shown("w2")) << "waits for the answer";
    EXPECT_TRUE(reaches(middleOf("w5/cancel"), "w5/cancel"));

    question.keyPressed(MyGUI::KeyCode::Escape);
    editorInterface->updateNotice();
    ASSERT_TRUE(shown("w2"));
    EXPECT_EQ(text("w2/text"), "The world has been saved.") << "the latest notice";
    EXPECT_TRUE(reaches(middleOf("w2/zamknij"), "w2/zamknij"));
    clickAt(middleOf("w2/zamknij"));
    EXPECT_FALSE(shown("w2")) << "its OK works";
    editorInterface->updateNotice();
    EXPECT_FALSE(shown("w2")) << "nothing waits any more";
}

// A notice grows to its text: every line of a failed save or a refused
// restore shows, with OK below the last one; a short notice keeps the
// layout's size.
TEST_F(EditorWindowsGL, ANoticeFitsItsText)
{
    editorInterface->showNotice("The world has been saved.");
    const MyGUI::IntSize small = widget<MyGUI::Widget>("w2")->getSize();
    EXPECT_EQ(small, MyGUI::IntSize(300, 150)) << "the layout's size";

    const std::string longText = "Could not restore the recovery copy:\nthe mesh crate-from-another-world.mesh does not "
                                 "load (and 3 more).\nThe world is as it was;\nthe copy is kept in Recovery/.";
    editorInterface->showNotice(longText);
    auto* textBox = widget<MyGUI::TextBox>("w2/text");
    EXPECT_GE(textBox->getHeight(), textBox->getTextSize().height) << "lines cut off at the bottom";
    EXPECT_GE(textBox->getWidth(), textBox->getTextSize().width) << "lines cut off at the right";
    const MyGUI::IntCoord ok = widget<MyGUI::Widget>("w2/zamknij")->getAbsoluteCoord();
    EXPECT_GE(ok.top, textBox->getAbsoluteCoord().bottom()) << "OK over the text";
    EXPECT_TRUE(reaches(middleOf("w2/zamknij"), "w2/zamknij"));
    const MyGUI::IntCoord window = widget<MyGUI::Widget>("w2")->getAbsoluteCoord();
    EXPECT_TRUE(window.left >= 0 && window.right() <= 1024 && window.bottom() <= 768) << "outside the view";

    editorInterface->showNotice("The world has been saved.");
    EXPECT_EQ(widget<MyGUI::Widget>("w2")->getSize(), small) << "a short notice after a long one";
}

// Escape answers a question with its last answer, unless that answer would
// throw work away: the recovery copy's question (Restore / Discard) waits
// for a click, while Enter still takes its first answer.
TEST_F(EditorWindowsGL, EscapeNeverDiscardsTheRecoveryCopy)
{
    std::vector<size_t> answers;
    kafle::gui::ChoiceDialog quit(gui, "w5", {"w5/save", "w5/discard", "w5/cancel"});
    quit.ask("Save changes before quitting?", [&](size_t a) { answers.push_back(a); });
    quit.keyPressed(MyGUI::KeyCode::Escape);
    EXPECT_FALSE(quit.isOpen());

    kafle::gui::ChoiceDialog restore(gui, "w6", {"w6/restore", "w6/discard"}, false);
    restore.ask("Restore unsaved work from 2026-12-16 11:00?", [&](size_t a) { answers.push_back(a + 10); });
    EXPECT_TRUE(restore.keyPressed(MyGUI::KeyCode::Escape)) << "the key is the question's";
    EXPECT_TRUE(restore.isOpen()) << "Escape discarded the copy";
    restore.keyPressed(MyGUI::KeyCode::Return);
    EXPECT_FALSE(restore.isOpen());
    EXPECT_EQ(answers, (std::vector<size_t>{2, 10})) << "Cancel, then Restore";
}

// The colour picker's fields take whole numbers from 0 to 255. Anything else
// stays as typed, marked with the reason as the other number fields are, and
// is applied by neither the colour nor OK; Enter in a field is OK.
TEST_F(EditorWindowsGL, ColourFieldsRefuseWhatTheyCannotUse)
{
    const Ogre::ColourValue before(0.2f, 0.4f, 0.6f);
    sceneManager->setAmbientLight(before);
    editorInterface->clickShowPanelColor(nullptr);
    ASSERT_EQ(text("edit_Red"), "51");
    const MyGUI::IntPoint marker = placeOf("image_Picker");
    const size_t hue = widget<MyGUI::ScrollBar>("scroll_Range")->getScrollPosition();

    const struct
    {
        const char* typed;
        const char* reason;
    } refused[] = {
        {"300", "Red: must be at most 255"},  // once cut to 255 and applied
        {"x", "Red: not a number"},           // once read as 0 and applied
        {"-1", "Red: must be at least 0"},
        {"12.5", "Red: must be a whole number"},
        {"", "Red: not a number"},
    };
    for (const auto& r : refused)
    {
        SCOPED_TRACE(r.typed);
        type("edit_Red", r.typed);
        EXPECT_EQ(text("edit_Red"), r.typed) << "the text stays as typed";
        EXPECT_TRUE(markedRefused("edit_Red"));
        EXPECT_EQ(text("text_Message"), r.reason);
        EXPECT_EQ(placeOf("image_Picker"), marker) << "the colour did not follow";
        EXPECT_EQ(widget<MyGUI::ScrollBar>("scroll_Range")->getScrollPosition(), hue);
        clickOn("button_OK");
        enter("edit_Green");
        EXPECT_EQ(sceneManager->getAmbientLight(), before) << "OK applied nothing";
        EXPECT_EQ(text("text_Message"), r.reason) << "and said why";
    }

    type("edit_Red", " 255 ");
    EXPECT_FALSE(markedRefused("edit_Red"));
    EXPECT_EQ(text("text_Message"), "");
    type("edit_Green", "0");
    enter("edit_Green");
    EXPECT_EQ(sceneManager->getAmbientLight(), Ogre::ColourValue(1.0f, 0.0f, 0.6f));
}

// The inspectors: Enter in a number field applies it as its button does, the
// size and turn shown follow an undo and a redo, the light inspector names
// its light, and the size button says what it does.
TEST_F(EditorWindowsGL, InspectorsTakeEnterFollowUndoAndNameTheLight)
{
    EXPECT_EQ(text("w3/save"), "Set size");
    kafle::PlacedNode* well = place("well", kafle::PlacedNode::TYPE_OBJECT);
    inspect(well);
    ASSERT_EQ(text("w3/edit"), "1");

    type("w3/edit", "2,5");
    enter("w3/edit");
    EXPECT_EQ(well->getScale(), Ogre::Vector3(2.5f));
    clock += 5000;
    type("w3/edit", "abc");
    enter("w3/edit");
    EXPECT_EQ(well->getScale(), Ogre::Vector3(2.5f)) << "refused";
    EXPECT_EQ(text("w3/error"), "Size: not a number");

    edits->undo();
    EXPECT_EQ(well->getScale(), Ogre::Vector3(1.0f));
    EXPECT_EQ(text("w3/edit"), "1") << "the field shows the size after the undo";
    EXPECT_EQ(text("w3/error"), "");
    edits->redo();
    EXPECT_EQ(text("w3/edit"), "2.5");

    // a turn pulled on the slider, undone: the slider starts again from the
    // object's own turn
    slide("w3/dir", 90);
    const Ogre::Quaternion turned = well->getOrientation();
    EXPECT_FALSE(turned.equals(Ogre::Quaternion::IDENTITY, Ogre::Radian(0.01f)));
    EXPECT_EQ(widget<MyGUI::ScrollBar>("w3/dir")->getScrollPosition(), 90u) << "a pull moves nothing back";
    slide("w3/size", 50);
    EXPECT_EQ(widget<MyGUI::ScrollBar>("w3/size")->getScrollPosition(), 50u);
    EXPECT_EQ(text("w3/edit"), "2.5") << "the field is the slider's end";
    edits->undo();
    edits->undo();
    EXPECT_TRUE(well->getOrientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Radian(1e-4f)));
    EXPECT_EQ(widget<MyGUI::ScrollBar>("w3/dir")->getScrollPosition(), 0u);
    slide("w3/dir", 45);
    EXPECT_TRUE(well->getOrientation().equals(Ogre::Quaternion(Ogre::Degree(45), Ogre::Vector3::UNIT_Y),
                                              Ogre::Radian(1e-3f)))
        << "measured from the turn the object has";

    kafle::PlacedNode* lamp = place("lamp", kafle::PlacedNode::TYPE_LIGHT);
    inspect(lamp);
    EXPECT_EQ(widget<MyGUI::Window>("w4")->getCaption().asUTF8(), "Light \u2014 lampLight1");
    type("w4/edit", "800");
    enter("w4/edit");
    auto* light = static_cast<Ogre::Light*>(lamp->getAttachedObject(0));
    EXPECT_EQ(light->getAttenuationRange(), 800.0f);
    type("w4/lin", "0.5");
    type("w4/qu", "0.25");
    enter("w4/qu");
    EXPECT_EQ(light->getAttenuationLinear(), 0.5f);
    EXPECT_EQ(light->getAttenuationQuadric(), 0.25f);
}

// While "Set height" refuses its text, the brush does not stamp with the
// height it last took: the message line says the click changed nothing and
// why, on a tools window that is shown. Tools and modes that do not read the
// field are not held up by it.
TEST_F(EditorWindowsGL, ARefusedSetHeightKeepsTheBrushFromStamping)
{
    kafle::Brush value;
    kafle::gui::BrushControls brush(gui, value, edits.get());
    MyGUI::ComboBox* tool = widget<MyGUI::ComboBox>("tb1/tool");
    tool->setIndexSelected(size_t(BrushTools::Tool::SetHeight));
    tool->eventComboChangePosition(tool, size_t(BrushTools::Tool::SetHeight));
    value.layer = 0;

    type("tb1/target", "150");
    EXPECT_TRUE(brush.readyToStamp());
    EXPECT_EQ(value.parameters.target, 150);

    type("tb1/target", "15O");
    EXPECT_TRUE(markedRefused("tb1/target"));
    EXPECT_EQ(text("tb1/error"), "Set height: not a number");
    widget<MyGUI::Widget>("w1")->setVisible(false);  // H
    widget<MyGUI::Widget>("pop")->setVisible(false);
    EXPECT_FALSE(brush.readyToStamp()) << "150 must not be stamped";
    EXPECT_EQ(text("tb1/error"), "Set height: not a number \u2014 the click changed nothing.");
    EXPECT_TRUE(shown("w1") && shown("pop")) << "where the reason can be read";
    // the reason fits its line
    MyGUI::EditBox* line = widget<MyGUI::EditBox>("tb1/error");
    EXPECT_LE(line->getTextSize().height, line->getHeight());
    EXPECT_LE(line->getTextSize().width, line->getWidth());

    value.layer = 1;
    EXPECT_TRUE(brush.readyToStamp()) << "painting does not read the field";
    value.layer = 0;
    tool->setIndexSelected(0);
    tool->eventComboChangePosition(tool, 0);
    EXPECT_TRUE(brush.readyToStamp()) << "Raise / lower does not read the field";
    tool->setIndexSelected(size_t(BrushTools::Tool::SetHeight));
    tool->eventComboChangePosition(tool, size_t(BrushTools::Tool::SetHeight));
    EXPECT_TRUE(markedRefused("tb1/target")) << "back to the tool: the field's mark is back";
    EXPECT_FALSE(brush.readyToStamp());

    type("tb1/target", "-20");
    EXPECT_TRUE(brush.readyToStamp());
    EXPECT_FALSE(markedRefused("tb1/target"));
    EXPECT_EQ(value.parameters.target, -20);
}

// The Objects sheet's scatter brush: the switch swaps the insert list for
// the brush's settings, its size bar moves with the Map and Paint sheets',
// the kinds of both object groups are listed and chosen by a click (trees
// to start with), and each field takes what it can use and refuses the rest.
TEST_F(EditorWindowsGL, TheScatterBrushSettingsReachTheWorld)
{
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const auto& group : {std::make_pair("Objects", "Media/objects"), std::make_pair("OtherObjects", "Media/otherobjects")})
    {
        groups.createResourceGroup(group.first);
        groups.addResourceLocation(worldPath(group.second), "FileSystem", group.first);
        groups.initialiseResourceGroup(group.first);
    }
    kafle::gui::ScatterControls controls(gui, *world);
    widget<MyGUI::TabControl>("tabs")->setIndexSelected(2);
    EXPECT_FALSE(shown("tb3/scattering"));
    EXPECT_TRUE(shown("tb3/placing"));
    clickOn("tb3/scatter");
    EXPECT_TRUE(world->scatterTool());
    EXPECT_TRUE(shown("tb3/scattering"));
    EXPECT_FALSE(shown("tb3/placing"));
    EXPECT_TRUE(shown("tb3/erase"));

    // one brush size on three sheets
    MyGUI::ScrollBar* objectsBar = widget<MyGUI::ScrollBar>("tb3/bar/size");
    objectsBar->setScrollPosition(70);
    objectsBar->eventScrollChangePosition(objectsBar, 70);
    EXPECT_EQ(world->brush().size, 70);
    EXPECT_EQ(widget<MyGUI::ScrollBar>("tb1/bar/size")->getScrollPosition(), 70u);
    EXPECT_EQ(widget<MyGUI::ScrollBar>("tb2/bar/size")->getScrollPosition(), 70u);
    MyGUI::ScrollBar* mapBar = widget<MyGUI::ScrollBar>("tb1/bar/size");
    mapBar->eventScrollChangePosition(mapBar, 25);
    EXPECT_EQ(objectsBar->getScrollPosition(), 25u);
    EXPECT_EQ(text("label/size2"), text("label/size0"));

    // kinds: both groups, trees chosen at first; a click marks, another unmarks
    MyGUI::ListBox* kinds = widget<MyGUI::ListBox>("tb3/kinds");
    std::vector<std::string> rows;
    for (size_t i = 0; i < kinds->getItemCount(); ++i)
        rows.push_back(kinds->getItemNameAt(i).asUTF8());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "[x] tree.oxml"), rows.end());
    const auto rock = std::find(rows.begin(), rows.end(), "[  ] rock.oxml");
    ASSERT_NE(rock, rows.end()) << "the other group's files are listed too";
    const size_t rockRow = size_t(rock - rows.begin());
    EXPECT_EQ(world->scatterKinds(), std::vector<std::string>{"tree.oxml"});
    kinds->eventListMouseItemActivate(kinds, rockRow);
    EXPECT_EQ(world->scatterKinds(), (std::vector<std::string>{"tree.oxml", "rock.oxml"}));
    EXPECT_EQ(kinds->getItemNameAt(rockRow).asUTF8(), "[x] rock.oxml");
    kinds->eventListMouseItemActivate(kinds, rockRow);
    EXPECT_EQ(world->scatterKinds(), std::vector<std::string>{"tree.oxml"});

    // fields: a value taken at once; a refused one marked, the last kept
    const ScatterSettings& s = world->scatterSettings();
    const struct
    {
        const char* field;
        const char* text;
        bool taken;
    } rows2[] = {
        {"tb3/density", "12", true},   {"tb3/density", "0", false},  {"tb3/density", "lots", false},
        {"tb3/seed", "42", true},      {"tb3/seed", "-1", false},     {"tb3/scalemin", "0,5", true},
        {"tb3/scalemax", "2", true},   {"tb3/slope", "91", false},    {"tb3/slope", "20", true},
        {"tb3/spacing", "2.5", true},  {"tb3/spacing", "101", false},
    };
    for (const auto& row : rows2)
    {
        type(row.field, row.text);
        EXPECT_EQ(markedRefused(row.field), !row.taken) << row.field << " " << row.text;
    }
    EXPECT_EQ(s.density, 12.0);
    EXPECT_EQ(s.seed, 42u);
    EXPECT_EQ(s.scaleMin, 0.5f);
    EXPECT_EQ(s.scaleMax, 2.0f);
    EXPECT_EQ(s.slopeLimit, 20.0f);
    EXPECT_EQ(s.minSpacing, 250.0f) << "metres on the sheet, world units in the settings";

    clickOn("tb3/erase");
    clickOn("tb3/lean");
    clickOn("tb3/turn");
    EXPECT_TRUE(s.erase);
    EXPECT_TRUE(s.leanWithSlope);
    EXPECT_FALSE(s.randomTurn);
    clickOn("tb3/scatter");
    EXPECT_FALSE(world->scatterTool());
    EXPECT_TRUE(shown("tb3/placing"));
}

// With several objects selected the inspector names their count and its
// controls act on them all, one step each: the turn slider (snapped to 15
// degrees when asked) turns each about its own axis, the size slider scales
// each from its own size, a typed size gives each that size, a typed
// position moves their centre, the shadow switch reaches every one. One
// object alone takes typed position, turns and size as one step "Place",
// and a refused field changes nothing.
TEST_F(EditorWindowsGL, TheInspectorActsOnTheWholeSelectionAndPlacesTypedValues)
{
    kafle::PlacedNode* a = place("a", kafle::PlacedNode::TYPE_OBJECT);
    kafle::PlacedNode* b = place("b", kafle::PlacedNode::TYPE_OBJECT);
    kafle::PlacedNode* c = place("c", kafle::PlacedNode::TYPE_OBJECT);
    a->setPosition(0, 0, 0);
    b->setPosition(300, 10, 0);
    b->setScale(2, 2, 2);
    c->setPosition(0, 20, 600);
    auto pick = [](kafle::PlacedNode* n) { return kafle::PickedObject::from(n->getAttachedObject(0)); };
    world->select(pick(a));
    world->toggleSelected(pick(b));
    world->toggleSelected(pick(c));
    inspect(a);
    EXPECT_EQ(text("w3/name"), "3 objects selected");
    EXPECT_EQ(text("w3/px"), "100");
    EXPECT_EQ(text("w3/pz"), "200");
    EXPECT_FALSE(widget<MyGUI::Widget>("w3/test")->getEnabled()) << "imprint stays single";
    EXPECT_FALSE(widget<MyGUI::Widget>("w3/drop")->getEnabled()) << "drop stays single";

    const size_t start = edits->history().undoCount();
    clickOn("w3/snapturn");
    slide("w3/dir", 97);  // 97 degrees, snapped to 90
    for (kafle::PlacedNode* n : {a, b, c})
        EXPECT_TRUE((n->getOrientation() * Ogre::Vector3::UNIT_Z).positionEquals(Ogre::Vector3::UNIT_X, 1e-4f))
            << n->getName();
    slide("w3/size", 50);
    EXPECT_FLOAT_EQ(a->getScale().x, 0.5f);
    EXPECT_FLOAT_EQ(b->getScale().x, 1.0f) << "each from its own size";
    type("w3/edit", "3");
    enter("w3/edit");
    clock += 5000;
    for (kafle::PlacedNode* n : {a, b, c})
        EXPECT_EQ(n->getScale(), Ogre::Vector3(3.0f)) << n->getName();
    type("w3/px", "1100");
    type("w3/py", "10");
    type("w3/pz", "-800");
    enter("w3/pz");
    clock += 5000;
    EXPECT_EQ(a->getPosition(), Ogre::Vector3(1000, 0, -1000)) << "the centre went to the typed point";
    EXPECT_EQ(c->getPosition(), Ogre::Vector3(1000, 20, -400));
    clickOn("w3/shadow");
    for (kafle::PlacedNode* n : {a, b, c})
        EXPECT_FALSE(n->getAttachedObject(0)->getCastShadows()) << n->getName();
    EXPECT_EQ(edits->history().undoCount(), start + 5) << "turn, slid size, typed size, place, shadows";
    for (int i = 0; i < 5; ++i)
        edits->undo();
    EXPECT_EQ(b->getPosition(), Ogre::Vector3(300, 10, 0));
    EXPECT_EQ(b->getScale(), Ogre::Vector3(2.0f));
    EXPECT_TRUE(b->getOrientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Radian(1e-4f)));
    EXPECT_TRUE(b->getAttachedObject(0)->getCastShadows());

    // one object: typed position, turns and size as one step
    world->select(pick(b));
    editorInterface->selectionChanged();
    EXPECT_EQ(text("w3/name"), "Name: bEntity");
    EXPECT_EQ(text("w3/px"), "300");
    const size_t single = edits->history().undoCount();
    type("w3/px", "-50");
    type("w3/py", "7,5");
    type("w3/pz", "40");
    type("w3/tx", "10");
    type("w3/ty", "30");
    type("w3/tz", "0");
    type("w3/edit", "1.5");
    clickOn("w3/place");
    EXPECT_EQ(edits->history().undoCount(), single + 1);
    EXPECT_EQ(edits->history().undoName(), "Place");
    EXPECT_EQ(b->getPosition(), Ogre::Vector3(-50, 7.5f, 40));
    EXPECT_EQ(b->getScale(), Ogre::Vector3(1.5f));
    const Ogre::Quaternion wanted = kafle::gui::orientationFromTurns(10, 30, 0);
    EXPECT_TRUE((b->getOrientation() * Ogre::Vector3::UNIT_Z).positionEquals(wanted * Ogre::Vector3::UNIT_Z, 1e-4f));
    EXPECT_EQ(text("w3/ty"), "30") << "the fields show what the object got";
    clock += 5000;
    type("w3/py", "abc");
    clickOn("w3/place");
    EXPECT_EQ(text("w3/error"), "Position Y: not a number");
    EXPECT_EQ(edits->history().undoCount(), single + 1) << "refused: no step";
    EXPECT_EQ(b->getPosition(), Ogre::Vector3(-50, 7.5f, 40));

    // a lamp first among several: still the group's inspector
    kafle::PlacedNode* lamp = place("lamp", kafle::PlacedNode::TYPE_LIGHT);
    world->select(pick(lamp));
    world->toggleSelected(pick(a));
    inspect(lamp);
    EXPECT_TRUE(shown("w3"));
    EXPECT_FALSE(shown("w4"));
    EXPECT_EQ(text("w3/name"), "2 objects selected");

    // the drag's grid: off, on at the typed size, off again for a bad size
    EXPECT_EQ(editorInterface->moveGrid(), 0.0f);
    clickOn("w3/snapgrid");
    EXPECT_EQ(editorInterface->moveGrid(), 100.0f);
    type("w3/grid", "0");
    EXPECT_EQ(editorInterface->moveGrid(), 0.0f);
}
