#pragma once

#include "characters/WalkStep.h"

#include <OgreVector.h>
#include "Kafle.h"

namespace Ogre
{
class AnimationState;
class Entity;
class SceneManager;
class SceneNode;
}

namespace kafle
{

// Ray questions and animation access shared by the player and the
// non-player characters; they differ only in the ray caster's result limit
// and in whether their own entity is ignored by the obstacle test.

// Ground under a point in the scene, looked for straight down from 1000 units above the
// point or above the highest possible sample, whichever is higher, on terrain
// pages only: the ground is one surface, so this is the surface at the
// point's x and z even when the ground stands over the point. On a hit the
// point becomes the ground point and the result is true; otherwise the point
// is unchanged.
bool snapToGround(Ogre::SceneManager* scene, Ogre::Vector3& point, int resultLimit);

// Half depth of the entity's local bounding box along z.
float entityHalfDepth(const Ogre::Entity* entity);

// True when the ground sampled every 12 units from `position` along
// `direction`, while the distance is below `half`, is too steep to walk.
bool groundTooSteep(Ogre::SceneManager* scene, const Ogre::Vector3& position, const Ogre::Vector3& direction,
                    float half, int resultLimit);

// True when an entity carrying query flag 2 stands between `from` and
// `half` / 2 + 10 beyond `to`, on a level ray 2 * half above `from`. A step
// is as long as the time since the last frame allows, so on a slow frame it
// can be longer than the reach of obstacleAhead and would carry a character
// through a wall. `self`, when given, is left out of the query. Engine errors
// count as no obstacle.
bool obstacleOnStep(Ogre::SceneManager* scene, const Ogre::Vector3& from, const Ogre::Vector3& to, float half,
                    int obstacleLimit, Ogre::Entity* self);

// True when an entity carrying query flag 2 stands in the way: a ray from
// 2 * half above `position`, along the walk direction following the ground
// between `walkStart` and `half` ahead of it, hits within half / 2 of the
// point 10 units along it. `self`, when given, is left out of the query.
// Engine errors during the query count as no obstacle.
bool obstacleAhead(Ogre::SceneManager* scene, const Ogre::Vector3& position, const Ogre::Vector3& direction,
                   const Ogre::Vector3& walkStart, float half, int groundLimit,
                   int obstacleLimit, Ogre::Entity* self);

// The entity's "Walk" animation, or null when its mesh has none.
Ogre::AnimationState* walkAnimation(Ogre::Entity* entity);

// Switches "Walk" on or off; a mesh without it walks unanimated.
void enableWalkAnimation(Ogre::Entity* entity, bool enabled);

// Advances "Walk" by `time` seconds of animation, if the mesh has it.
void advanceWalkAnimation(Ogre::Entity* entity, float time);

// One step of `walk` from `position`, with the entity's "Walk" animation
// advanced by the step's share of it.
WalkStep::Result stepAnimated(WalkStep& walk, float elapsed, const Ogre::Vector3& position, WalkProbe& probe,
                              Ogre::Entity* entity);

// Starts a walk of `node` from `from` to `target`: turns the node to face the
// target on the ground plane, starts "Walk" and returns the unit walk
// direction (zero for a walk of no length).
Ogre::Vector3 beginWalk(Ogre::SceneNode* node, Ogre::Entity* entity, const Ogre::Vector3& from,
                        const Ogre::Vector3& target);

} // namespace kafle
