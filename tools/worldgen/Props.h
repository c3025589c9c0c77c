#pragma once

#include "MeshBuilder.h"

// Static models of the default world. Each stands on y = 0 at its origin
// (parts below 0 sink into sloping ground), except the lamp post, whose
// origin is the lantern: its node carries the lamp's light there.
namespace worldgen
{

// Names of the materials the models use (declared in Media/materials).
extern const char* const vertexColourMaterial;
extern const char* const lampGlowMaterial;
extern const char* const pointerMaterial;

MeshBuilder buildPointerSphere(); // radius 1, for the editor's 3D pointer
MeshBuilder buildBroadleafTree();
MeshBuilder buildPine();
MeshBuilder buildRock();
// Few-triangle versions of the tree, pine and rock for instances far away
// ("<name>_far.mesh" beside the full mesh).
MeshBuilder buildBroadleafTreeFar();
MeshBuilder buildPineFar();
MeshBuilder buildRockFar();
MeshBuilder buildHouse();
MeshBuilder buildCrate();
MeshBuilder buildLampPost();
MeshBuilder buildWell();

// Height of the lamp's lantern above the ground.
constexpr float lampHeight = 265.0f;

} // namespace worldgen
