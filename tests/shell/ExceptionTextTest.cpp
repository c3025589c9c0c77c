/*
 * Checks the one-line text made from an exception: a fixed prefix, description and source for the
 * engine's own, the bare message for a standard one.
 */
#include "ExceptionText.h"

#include <OgreException.h>

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <stdexcept>

using namespace kafle;

// The engine's three-argument constructor leaves the file and type names
// unset; on memory full of junk its full description would read through them.
TEST(ExceptionText, EngineExceptionFromTheShortConstructorIsDescribedWithoutItsUnsetFields)
{
    alignas(Ogre::Exception) unsigned char storage[sizeof(Ogre::Exception)];
    std::memset(storage, 0xAB, sizeof storage);
    auto* error = new (storage) Ogre::Exception(Ogre::Exception::ERR_RENDERINGAPI_ERROR, "no GL context",
                                                "GLXGLSupport::createContext");
    EXPECT_EQ(exceptionText(*error), "OGRE EXCEPTION: no GL context in GLXGLSupport::createContext");
    // The array knows nothing of the object built in it by placement new, so its destructor has to
    // be called by hand.
    error->~Exception();
}

TEST(ExceptionText, NamesTheProblemForEveryKindOfException)
{
    try
    {
        // The macro also records file and line, which the expected text leaves out.
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "cannot find 'mapa.bin'", "Heightmap::loadTerrain");
    }
    catch (const Ogre::Exception& e)
    {
        EXPECT_EQ(exceptionText(e), "OGRE EXCEPTION: cannot find 'mapa.bin' in Heightmap::loadTerrain");
    }
    // An empty source drops the joining " in " as well.
    EXPECT_EQ(exceptionText(Ogre::Exception(0, "bare", "")), "OGRE EXCEPTION: bare");
    EXPECT_EQ(exceptionText(std::runtime_error("plain")), "plain");
}
