/*
 * Ties the recovery copy to the running editor. Each frame update() hands the edit history's
 * modified flag and state to Recovery, then turns its counters and problem text into log lines and
 * a notice. offer() inspects the folder and, if the copy is usable, asks; the answer comes through
 * a callback that runs restore() or removes the folder. The history's state links these paths: it
 * names the world the copy holds, after a copy is taken and after one is restored.
 */
#include "world/RecoveryKeeper.h"

#include "world/EditorWorld.h"
#include "ExceptionText.h"
#include "world/Recovery.h"
#include "world/RecoveryRestore.h"
#include "world/WorldLayout.h"
#include "world/WorldEdits.h"
#include "world/WorldSnapshot.h"
#include "gui/ChoiceDialog.h"
#include "gui/Interface.h"
#include "scene/SceneReader.h"
#include "terrain/LayerImage.h"
#include "terrain/TerrainPager.h"

#include <OgreLogManager.h>
#include <OgreSceneManager.h>
#include <OgreStringConverter.h>

#include <cstdlib>
#include <filesystem>
#include "Kafle.h"

namespace kafle
{

using namespace Ogre;

namespace
{
void log(const std::string& line)
{
    LogManager::getSingleton().logMessage(line);
}

double intervalFromEnvironment()
{
    double interval = Recovery::DEFAULT_INTERVAL;
    if (const char* seconds = std::getenv("KAFLE_RECOVERY_SECONDS"))
    {
        // atof gives 0 for text that does not start with a number, so "abc", "0" and "-5" all keep
        // the default of 120 s, while "30s" gives 30.
        const double wanted = std::atof(seconds);
        if (wanted > 0)
            interval = wanted;
        else
            log("KAFLE_RECOVERY_SECONDS is not a positive number; copies every " +
                StringConverter::toString(interval) + " s");
    }
    return interval;
}
}

// The world is kept by reference and its scene, pager and edits as plain pointers fetched once, so
// they must outlive the keeper.
RecoveryKeeper::RecoveryKeeper(MyGUI::Gui* gui, EditorWorld& world, gui::Interface* notices,
                               std::function<void(SceneNode*)> objectLeaving)
    : world(world), scene(world.scene()), pager(world.pager()), edits(world.edits()), notices(notices),
      objectLeaving(std::move(objectLeaving)),
      recovery(new Recovery(WorldLayout().recovery(), intervalFromEnvironment())),
      // Discard deletes the copy: a stray Escape must not choose it
      restoreDialog(new gui::ChoiceDialog(gui, "w6", {"w6/restore", "w6/discard"}, false))
{
}

// Defined here because the header only declares Recovery and ChoiceDialog, and unique_ptr needs
// the complete types to delete them.
RecoveryKeeper::~RecoveryKeeper() = default;

void RecoveryKeeper::update(double seconds)
{
    EditHistory& history = edits->history();
    recovery->update(
        seconds, history.modified(), history.currentState(),
        [this, &history](WorldSnapshot& copy) {
            WorldSnapshot::takeInto(copy, pager, world.writer());
            // a change from now on is a step of its own, so the state names what the copy holds
            history.seal();
        },
        WorldSnapshot::shapeOf(pager));
    // The keeper's own counter trails Recovery's, so each rise is logged once and not again on the
    // following frames.
    if (recovery->writesStarted() > writesStarted)
    {
        writesStarted = recovery->writesStarted();
        log("Recovery: writing a copy");
    }
    if (recovery->writesDone() > writesDone)
    {
        writesDone = recovery->writesDone();
        log("Recovery: copy written");
    }
    const std::string problem = recovery->takeProblem();
    if (!problem.empty())
    {
        // once per run of failures; editing goes on and the next interval tries again
        log("Recovery: " + problem);
        notices->showNotice("Could not write the recovery copy:\n" + problem);
    }
}

void RecoveryKeeper::discard()
{
    recovery->discard();
}

void RecoveryKeeper::offer()
{
    const WorldLayout layout;
    const Recovery::Found found = Recovery::inspect(
        layout.recovery(),
        {layout.heightmap(), layout.media(pager->getLayerImage()->getName()), layout.scene()});
    if (!found.usable)
    {
        // The error_code overload does not throw. A missing folder is the normal case after a
        // clean end and is not worth a log line.
        std::error_code ec;
        if (std::filesystem::exists(layout.recovery(), ec))
            log("Recovery: the copy in " + layout.recovery() + "/ is ignored: " + found.reason);
        return;
    }
    const std::string when = Recovery::timeText(found.saved);
    log("Recovery: offering the copy from " + when);
    // 0 restores and any other answer deletes the copy, so the order of the buttons given in the
    // constructor matters. The result of restore() is not needed here, as it reports its own
    // failure.
    restoreDialog->ask("Restore unsaved work from " + when + "?", [this](size_t answer) {
        if (answer == 0)
        {
            restore();
        }
        else
        {
            log("Recovery: discarded");
            recovery->discard();
        }
    });
}

bool RecoveryKeeper::restore()
{
    RecoveryRestore copy(scene, pager, world.reader(), world.writer(), objectLeaving);
    const RecoveryRestore::Result result = copy.restore(WorldLayout().recovery());
    if (!result.restored)
    {
        log("Recovery: cannot restore: " + result.reason);
        notices->showNotice("Could not restore the recovery copy:\n" + result.reason +
                            ".\nThe world is as it was;\nthe copy is kept in " + WorldLayout().recovery() + "/.");
        return false;
    }
    // The old steps belong to the world just replaced and cannot be undone on this one. Clear
    // before reading currentState() below, so that the state noted is the one the next update()
    // compares.
    edits->history().clear(true);
    // the world is now what the copy holds: no new copy until it changes
    recovery->noteCopied(edits->history().currentState());
    log("Recovery: restored");
    return true;
}

} // namespace kafle
