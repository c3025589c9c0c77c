#include "terrain/GroundMaterial.h"

#include <OgreGpuProgramParams.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include "Kafle.h"

namespace kafle
{

void setGroundHaze(const MaterialPtr& material, const GroundHaze& haze)
{
    if (!material || material->getNumTechniques() == 0 || material->getTechnique(0)->getNumPasses() == 0)
        return;
    Pass* pass = material->getTechnique(0)->getPass(0);
    if (!pass->hasFragmentProgram())
        return;
    GpuProgramParametersSharedPtr params = pass->getFragmentProgramParameters();
    params->setIgnoreMissingParams(true);
    params->setNamedConstant("hazeColour", haze.colour);
    params->setNamedConstant("hazeParams", Vector4(float(int(haze.mode)), haze.density, haze.start, haze.end));
}

MaterialPtr createGroundMaterial(const String& name, const TexturePtr& blend, const String& vertexProgram,
                                 const ColourValue& ambient, const GroundHaze& haze)
{
    MaterialPtr material = MaterialManager::getSingleton().create(name, RGN_DEFAULT);
    Technique* technique = material->getTechnique(0);
    Pass* pass = technique->getPass(0);
    pass->setVertexProgram(vertexProgram, true);
    pass->setFragmentProgram("TerrainFP", true);
    GpuProgramParametersSharedPtr params = pass->getFragmentProgramParameters();
    // A program that lacks one of these (or cannot be compiled here) still
    // gets the others rather than losing the whole material.
    params->setIgnoreMissingParams(true);
    params->setNamedConstant("alpha", 0);
    params->setNamedConstant("texture0", 1);
    params->setNamedConstant("texture1", 2);
    params->setNamedConstant("texture2", 3);
    params->setNamedAutoConstant("ambient", GpuProgramParameters::ACT_AMBIENT_LIGHT_COLOUR);
    setGroundHaze(material, haze);

    TextureUnitState* unit = pass->createTextureUnitState();
    unit->setTexture(blend);
    unit->setTextureAddressingMode(TextureUnitState::TAM_CLAMP);
    if (vertexProgram == "TerrainVP")
        // Turns the page mesh's mirrored texture coordinates so that image
        // columns follow world +X and rows world +Z, like the heightmap.
        unit->setTextureRotate(Radian(3.1415f));

    pass->createTextureUnitState("Dirt.jpg")->setTextureScale(0.2f, 0.2f);
    pass->createTextureUnitState("terr_rock6.jpg")->setTextureScale(0.25f, 0.25f);
    pass->createTextureUnitState("grass_1024.jpg")->setTextureScale(0.25f, 0.25f);

    Pass* shade = technique->createPass();
    shade->setAmbient(ambient);
    shade->setSceneBlending(SBT_MODULATE);
    shade->setDiffuse(ColourValue(1, 1, 1, 1));
    // The haze is the programs' (a fogged multiplier would tint the ground
    // twice).
    shade->setFog(true, FOG_NONE);
    return material;
}

} // namespace kafle
