/*
 * Gives each GL test its own engine, after checking that a display is named.
 */
#include "GlOgre.h"

#include <cstdlib>

void GlOgre::SetUp()
{
    // A failed assertion returns from SetUp at once, so no engine is started without a display.
    ASSERT_TRUE(displayPresent());
    EngineRoot::Options options;
    options.renderer = EngineRoot::Renderer::GL;
    options.hiddenWindow = true;
    engine = std::make_unique<EngineRoot>(options);
    root = engine->root;
    sceneManager = engine->scene;
}

void GlOgre::TearDown()
{
    // Destroys the root and scene manager that the two plain pointers refer to.
    engine.reset();
    root = nullptr;
    sceneManager = nullptr;
}

::testing::AssertionResult displayPresent()
{
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "no X display: GL tests run on one, e.g. scripts/with-display ctest -L gl";
}
