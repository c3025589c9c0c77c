#include "world/WorldSaver.h"

#include <OgreLogManager.h>

#include <chrono>
#include <cstdio>

#include "world/EditHistory.h"
#include "world/WorldLayout.h"
#include "Kafle.h"

namespace kafle
{

namespace
{
void log(const std::string& line)
{
    Ogre::LogManager::getSingleton().logMessage(line);
}

bool emptyShape(const WorldSnapshot::Shape& shape)
{
    return shape.heightBytes == 0 && shape.imageWidth == 0;
}
} // namespace

WorldSaver::Source WorldSaver::worldSource(TerrainPager* pager, SceneWriter* scene, EditHistory* history)
{
    Source source;
    source.shape = [pager] { return WorldSnapshot::shapeOf(pager); };
    source.take = [pager, scene, history](WorldSnapshot& snapshot) -> uint64_t {
        WorldSnapshot::takeInto(snapshot, pager, scene);
        if (history == nullptr)
            return 0;
        history->seal();
        return history->currentState();
    };
    if (scene == nullptr)
        source.missing.push_back(WorldLayout().scene());
    return source;
}

WorldSaver::WorldSaver(Source source, EditHistory* history)
    : source(std::move(source)), history(history), logged(true)
{
}

WorldSaver::WorldSaver(Source source, WorldWriter::CopyWriter copy)
    : source(std::move(source)), logged(false), writer(std::move(copy))
{
}

bool WorldSaver::save(std::function<void(bool)> then)
{
    if (logged)
        log(" == Button hit - SaveToFile ==");
    if (then)
        afterSave.push_back(std::move(then));
    if (writer.busy())
    {
        // written once this one ends, from the world as it is then
        saveAgain = true;
        return true;
    }
    // a save whose snapshot is still to be taken covers this one too
    if (ahead.valid())
        return true;
    const WorldSnapshot::Shape shape = source.shape ? source.shape() : WorldSnapshot::Shape();
    shownPercent = 0;
    if (emptyShape(shape))
    {
        // nothing big to copy: taken now
        std::promise<std::unique_ptr<WorldSnapshot>> made;
        made.set_value(std::make_unique<WorldSnapshot>());
        ahead = made.get_future();
        if (onProgress)
            onProgress(0);
        startWriting();
        return true;
    }
    // The copies are made into memory a worker has made ready: a big world's
    // copy into fresh memory would hold this frame for a second.
    ahead = WorldSnapshot::prepare(shape);
    if (onProgress)
        onProgress(0);
    return true;
}

bool WorldSaver::copyReady() const
{
    return ahead.valid() && ahead.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void WorldSaver::dropPreparedCopy()
{
    ahead = std::future<std::unique_ptr<WorldSnapshot>>();
}

void WorldSaver::startWriting()
{
    std::unique_ptr<WorldSnapshot> snapshot;
    try
    {
        snapshot = ahead.get();
    }
    catch (const std::exception& e)
    {
        // taken into fresh memory then, as it always could be
        if (logged)
            log(std::string("Save: no memory made ready ahead: ") + e.what());
        snapshot = std::make_unique<WorldSnapshot>();
    }
    const auto taking = std::chrono::steady_clock::now();
    savingState = source.take(*snapshot);
    snapshotSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - taking).count();
    // All three files or none: each is written beside the old one first (on
    // a worker), and the old ones are replaced only once every new one is
    // complete.
    writer.start(std::move(snapshot));
    shownPercent = -1;
}

void WorldSaver::update(double pauseSeconds)
{
    if (ahead.valid())
    {
        if (ahead.wait_for(std::chrono::duration<double>(pauseSeconds)) != std::future_status::ready)
            return;
        startWriting();
    }
    finishWritten(pauseSeconds);
}

void WorldSaver::finishWritten(double pauseSeconds)
{
    if (!writer.busy())
        return;
    writer.waitWritten(pauseSeconds);
    std::vector<std::string> failed;
    if (writer.finish(failed))
    {
        if (logged)
        {
            const WorldWriter::Timing t = writer.lastTiming();
            char line[256];
            std::snprintf(line, sizeof line,
                          "Save: files made in %.2f s, written in %.2f s, in place after %.2f s; snapshot %.3f s "
                          "before; renamed into place in %.2f ms",
                          t.made, t.written, t.finished, snapshotSeconds, t.commit * 1000.0);
            log(line);
        }
        ended(failed);
        return;
    }
    const int percent = writer.percent();
    if (percent != shownPercent)
    {
        shownPercent = percent;
        if (onProgress)
            onProgress(percent);
    }
}

void WorldSaver::finish()
{
    std::vector<std::string> failed;
    for (;;)
    {
        // a save ended here may start the one asked for meanwhile
        if (ahead.valid())
            startWriting();
        if (!writer.finishNow(failed))
            break;
        ended(failed);
    }
}

void WorldSaver::ended(const std::vector<std::string>& written)
{
    Result result;
    result.failed = written;
    result.failed.insert(result.failed.end(), source.missing.begin(), source.missing.end());
    result.asBefore = writer.lastLeftAsBefore();
    result.state = savingState;
    if (result.failed.empty())
    {
        if (history != nullptr)
            history->markSavedAt(savingState);
        // a recovery copy holds nothing the world lacks only when no edit came meanwhile
        if (onSaved && (history == nullptr || !history->modified()))
            onSaved();
    }
    else if (logged)
    {
        for (const std::string& file : result.failed)
            log("Save failed: " + file);
    }
    if (onEnded)
        onEnded(result);
    if (saveAgain)
    {
        saveAgain = false;
        save();
        return;
    }
    std::vector<std::function<void(bool)>> waiting;
    waiting.swap(afterSave);
    for (const auto& then : waiting)
        then(result.failed.empty());
}

bool WorldSaver::coversWorld() const
{
    // the copy still to be taken (or taken again once this save ends) is of
    // the world as it will be then
    if (ahead.valid() || saveAgain)
        return true;
    return writer.busy() && (history == nullptr || history->currentState() == savingState);
}

} // namespace kafle
