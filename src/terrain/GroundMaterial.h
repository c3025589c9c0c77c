#pragma once

#include <OgreColourValue.h>
#include <OgreCommon.h>
#include <OgreMaterial.h>
#include <OgreTexture.h>

#include <string>
#include "Kafle.h"

namespace kafle
{

// Distance haze over the ground as the fragment program takes it: the
// scene's fog (none, exp, exp2 or linear) and its colour; the colour's alpha
// is the thickness of a haze layer on the ground (0: a plain fog).
struct GroundHaze
{
    FogMode mode = FOG_NONE;
    float density = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    ColourValue colour = ColourValue::White;
    bool operator==(const GroundHaze& o) const
    {
        return mode == o.mode && density == o.density && start == o.start && end == o.end && colour == o.colour;
    }
    bool operator!=(const GroundHaze& o) const { return !(*this == o); }
};

// The ground's material, the same for the editing pages and the distant
// pieces: pass 0 blends dirt, rock and grass through the blend texture
// (unit 0) in the terrain programs, pass 1 modulates it with the scene's
// lights. `vertexProgram` is the page's ("TerrainVP", whose mesh mirrors the
// texture coordinates, so the blend unit is turned half a turn) or the
// distant pieces' ("TerrainChunkVP").
MaterialPtr createGroundMaterial(const String& name, const TexturePtr& blend, const String& vertexProgram,
                                 const ColourValue& ambient, const GroundHaze& haze);
// Gives the material's fragment program the haze.
void setGroundHaze(const MaterialPtr& material, const GroundHaze& haze);

} // namespace kafle
