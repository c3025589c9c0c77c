#pragma once

#include <OgreString.h>

#include <cstddef>
#include "Kafle.h"

namespace kafle
{

// The lines a scene read writes to the engine's log, and the count of the
// parts it could not make, with the first of them in words for the user.
class SceneReadLog
{
public:
    // One line to the engine's log (none without a log manager).
    void log(const String& message) const;
    // Logs a part that could not be made, and counts it; `what` says it in
    // words for the user ("the mesh well.mesh does not load"), the message
    // itself when empty.
    void error(const String& message, const String& what = "");
    // Forgets the errors, for the next entry call.
    void clear();

    size_t count() const { return errors; }
    const String& first() const { return firstText; }

private:
    size_t errors = 0;
    String firstText;
};

} // namespace kafle
