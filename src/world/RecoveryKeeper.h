#pragma once

#include <functional>
#include <memory>
#include <string>
#include "Kafle.h"

namespace Ogre
{
class SceneManager;
class SceneNode;
}

namespace MyGUI
{
class Gui;
}

namespace kafle
{

class Recovery;
class EditorWorld;
class WorldEdits;
namespace gui
{
class ChoiceDialog;
class Interface;
} // namespace gui
class TerrainPager;

// The recovery copy as the editor uses it: written while there is unsaved
// work (with a log line when a copy begins and ends, and a notice when it
// cannot be written), offered at start in the dialog "w6" when one newer
// than the world is found, loaded into the editor when the user takes it,
// and removed at a clean end or a save.
class RecoveryKeeper
{
public:
    // objectLeaving is told of every placed object a restored copy replaces.
    // KAFLE_RECOVERY_SECONDS, when set, is the interval between copies.
    RecoveryKeeper(MyGUI::Gui* gui, EditorWorld& world, gui::Interface* notices,
                   std::function<void(Ogre::SceneNode*)> objectLeaving);
    ~RecoveryKeeper();

    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

    // Once a frame: `seconds` of editing went by.
    void update(double seconds);
    // At start: asks whether to restore a usable copy.
    void offer();
    // The end of unsaved work (saved, or a clean end): the copy goes.
    void discard();
    // The restore question, for the editor's keys while it is open.
    gui::ChoiceDialog* dialog() const { return restoreDialog.get(); }

    // Loads the copy's heightmap, layer image and scene into the editor
    // (modified, not saved). False, with a log line, when it cannot.
    bool restore();

private:
    EditorWorld& world;
    Ogre::SceneManager* scene;
    TerrainPager* pager;
    WorldEdits* edits;
    gui::Interface* notices;
    std::function<void(Ogre::SceneNode*)> objectLeaving;
    std::unique_ptr<Recovery> recovery;
    std::unique_ptr<gui::ChoiceDialog> restoreDialog;
    int writesStarted = 0;
    int writesDone = 0;
};

} // namespace kafle
