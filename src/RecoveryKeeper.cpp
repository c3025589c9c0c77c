/*
 * Ties Recovery to the running editor. update() passes on the elapsed time, the modified flag and
 * the means to take a snapshot, then turns counter changes and problems into log lines and
 * notices. offer() checks the folder and asks the user; the answer leads to restore(), which swaps
 * heights, layer image and placed objects for the copy's, or to removal of the copy. restore()
 * needs the terrain and layers already loaded, as it measures the copy against them.
 */
#include "RecoveryKeeper.h"

#include "DataConnectSing.h"
#include "ExceptionText.h"
#include "Recovery.h"
#include "WorldEdits.h"
#include "WorldSnapshot.h"
#include "Gui/ChoiceDialog.h"
#include "Gui/Interface.h"
#include "scene/DotSceneLoader.h"
#include "scene/MySceneNode.h"
#include "scene/ObjectPresenceEdit.h"
#include "terrain/LayersTextures.h"
#include "terrain/Stronicowanie.h"
#include "terrain/Terrain.h"

#include <OgreDataStream.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreStringConverter.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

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
        const double wanted = std::atof(seconds);
        // atof gives 0 for text that is no number, so words, 0 and negative values all keep the
        // default.
        if (wanted > 0)
            interval = wanted;
        else
            log("KAFLE_RECOVERY_SECONDS is not a positive number; copies every " +
                StringConverter::toString(interval) + " s");
    }
    return interval;
}
}

RecoveryKeeper::RecoveryKeeper(MyGUI::Gui* gui, SceneManager* scene, Stronicowanie* pager, WorldEdits* edits,
                               Gui::Interface* notices, std::function<void(SceneNode*)> objectLeaving)
    : scene(scene), pager(pager), edits(edits), notices(notices), objectLeaving(std::move(objectLeaving)),
      recovery(new Recovery("Recovery", intervalFromEnvironment())),
      restoreDialog(new Gui::ChoiceDialog(gui, "w6", {"w6/restore", "w6/discard"}))
{
}

RecoveryKeeper::~RecoveryKeeper() = default;

void RecoveryKeeper::update(double seconds)
{
    // The callback runs inside this call, when a copy is due, so the world is read on this thread.
    recovery->update(
        seconds, edits->history().modified(),
        [this](WorldSnapshot& copy) {
            WorldSnapshot::takeInto(copy, pager, DataConnectSing::getSingleton()->data->sceneSaver);
        },
        WorldSnapshot::shapeOf(pager));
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
    const Recovery::Found found =
        Recovery::inspect("Recovery", {"Media/mapa.bin", "Media/" + pager->getLayersTexturesPtr()->getName(),
                                       "Media/scene.xml"});
    if (!found.usable)
    {
        std::error_code ec;
        // No folder is the ordinary case and stays silent; a folder that cannot be used is logged
        // and left alone.
        if (std::filesystem::exists("Recovery", ec))
            log("Recovery: the copy in Recovery/ is ignored: " + found.reason);
        return;
    }
    const std::string when = Recovery::timeText(found.saved);
    log("Recovery: offering the copy from " + when);
    restoreDialog->ask("Restore unsaved work from " + when + "?", [this](size_t answer) {
        if (answer == 0)
        {
            if (!restore())
                notices->showNotice("Could not restore the recovery copy;\nit is kept in Recovery/.");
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
    auto readAll = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    auto fail = [](const std::string& why) {
        log("Recovery: cannot restore: " + why);
        return false;
    };
    ::Terrain* terrain = pager->getTerrainPtr();
    LayersTextures* layers = pager->getLayersTexturesPtr();
    const std::vector<unsigned char> heights = readAll("Recovery/" + terrain->getName());
    std::vector<unsigned char> png = readAll("Recovery/" + layers->getName());
    // Two bytes per sample: a 512 by 512 world needs 524288 bytes. A missing file reads as empty
    // and is refused here too.
    if (heights.size() != size_t(terrain->getWidth()) * size_t(terrain->getHeight()) * 2)
        return fail("its heightmap is not the world's size");
    Image image;
    try
    {
        // The stream borrows the bytes of `png` (false: do not free them), so the vector must
        // outlive it.
        DataStreamPtr stream(new MemoryDataStream(png.data(), png.size(), false));
        image.load(stream, layers->extension());
    }
    catch (const Exception& e)
    {
        return fail("its layer image does not load: " + exceptionText(e));
    }
    // The last size check comes before the heights are set, so a copy that does not fit leaves the
    // terrain as it was.
    if (!layers->replaceImage(image))
        return fail("its layer image is not the world's size");
    terrain->setFileBytes(heights);

    // the placed objects give way to the copy's
    std::vector<SceneNode*> placed;
    // Collected first, because removing children while walking the list would break the walk. Root
    // children of other types stay.
    for (Node* child : scene->getRootSceneNode()->getChildren())
        if (dynamic_cast<MySceneNode*>(child) != nullptr)
            placed.push_back(static_cast<SceneNode*>(child));
    for (SceneNode* node : placed)
    {
        // Told while the node is still alive, so that holders can let go of their pointers.
        objectLeaving(node);
        scene->getRootSceneNode()->removeChild(node);
        ObjectPresenceEdit::destroySubtree(scene, node);
    }
    auto& groups = ResourceGroupManager::getSingleton();
    // A group of its own makes scene.xml resolve to the copy's file, and lets the location be
    // dropped afterwards.
    const char* group = "KafleRecovery";
    groups.addResourceLocation(std::filesystem::absolute("Recovery").string(), "FileSystem", group);
    groups.initialiseResourceGroup(group);
    DataConnectSing::getSingleton()->data->sceneLoader->parseDotScene("scene.xml", group, scene, nullptr, "");
    groups.destroyResourceGroup(group);

    // The heights were set as raw bytes, so the whole area is refreshed, once for each value of
    // the last flag.
    pager->refreshSamples(0, 0, terrain->getWidth(), terrain->getHeight(), true);
    pager->refreshSamples(0, 0, terrain->getWidth(), terrain->getHeight(), false);
    // Earlier steps refer to nodes and data replaced above, so undo must not reach them.
    edits->history().clear(true);
    log("Recovery: restored");
    return true;
}
