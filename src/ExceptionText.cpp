/*
 * Builds the display text for an exception, telling the engine's exceptions from others by their
 * dynamic type and falling back to what().
 */
#include "ExceptionText.h"

#include <OgreException.h>
#include "Kafle.h"

namespace kafle
{

std::string exceptionText(const std::exception& error)
{
    if (const auto* engine = dynamic_cast<const Ogre::Exception*>(&error))
    {
        std::string text = "OGRE EXCEPTION: " + engine->getDescription();
        if (!engine->getSource().empty())
            text += " in " + engine->getSource();
        return text;
    }
    return error.what();
}

} // namespace kafle
