/*
 * Passes a read's messages to the engine's log, and keeps the number of errors and the wording of
 * the first until they are cleared.
 */
#include "scene/SceneReadLog.h"

#include <OgreLogManager.h>
#include "Kafle.h"

namespace kafle
{

void SceneReadLog::log(const String& message) const
{
    if (LogManager* logs = LogManager::getSingletonPtr())
        logs->logMessage(message);
}

void SceneReadLog::error(const String& message, const String& what)
{
    if (errors++ == 0)
        firstText = what.empty() ? message : what;
    log(message);
}

void SceneReadLog::clear()
{
    errors = 0;
    firstText.clear();
}

} // namespace kafle
