#pragma once

#include <cstdint>

#include "terrain/BrushTools.h"
#include "terrain/GroundSurface.h"
#include "Kafle.h"

namespace Ogre
{
class SceneManager;
class SceneNode;
}

namespace kafle
{

class DynamicLines;

// The brush drawn on the ground where the next stamp would go: its rim (in
// "Kafle/BrushOutline") and the marks of its fall-off ("Kafle/BrushMarks"),
// draped over the heightmap (OutlineMath). The lines are no obstacle and no
// target: no query flags, no shadows.
class BrushOutline
{
public:
    // The lines hang on a node of their own below `parent`, the terrain's
    // root, whose subtree the scene writer leaves out.
    BrushOutline(Ogre::SceneManager* sceneManager, Ogre::SceneNode* parent);
    ~BrushOutline();

    BrushOutline(const BrushOutline&) = delete;
    BrushOutline& operator=(const BrushOutline&) = delete;

    // A stamp of the brush: its centre sample, radius in samples and fall-off.
    struct Stamp
    {
        long column = 0;
        long row = 0;
        long radius = 0;
        BrushTools::Falloff falloff = BrushTools::Falloff::Linear;
        bool operator==(const Stamp& o) const
        {
            return column == o.column && row == o.row && radius == o.radius && falloff == o.falloff;
        }
    };

    // Shows the stamp on the ground. The lines are made again only when the
    // stamp or the heights (a new revision) differ from what they show.
    void show(const GroundSurface& ground, const Stamp& stamp, uint64_t heightsRevision);
    void hide();
    bool isVisible() const { return visible; }

    // What is drawn, for tests: the rim's and the marks' lines, and how many
    // times the lines have been made.
    const DynamicLines& rim() const { return *rimLines; }
    const DynamicLines& marks() const { return *markLines; }
    unsigned builds() const { return madeCount; }

    // Height of the lines above the ground (world units), against depth fighting.
    static constexpr float LIFT = 4.0f;

private:
    Ogre::SceneManager* sceneManager;
    Ogre::SceneNode* node = nullptr;
    DynamicLines* rimLines = nullptr;
    DynamicLines* markLines = nullptr;
    bool visible = false;
    bool made = false;
    Stamp shown;
    uint64_t shownRevision = 0;
    unsigned madeCount = 0;
};

} // namespace kafle
