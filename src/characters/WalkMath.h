#pragma once

#include <cstdint>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// Arithmetic of the characters' walk, free of engine types so that it can be
// checked on its own. Distances are world units.

// World units per second per gear step.
constexpr float PLAYER_SPEED = 135.0f;
constexpr float NPC_SPEED = 134.0f;

// Steeper than this (spread of the sampled ground heights) stops a walk.
constexpr double SLOPE_LIMIT = 40.0;
// Distance between two slope samples along the walk direction.
constexpr float SLOPE_SAMPLE_STEP = 12.0f;

// Distance the player advances in one step: gear * 135 * seconds.
float playerStepLength(uint16_t gear, float seconds);

// Animation time of one character step (elapsed milliseconds / 1000 * gear);
// the character advances this times NPC_SPEED.
float npcStepTime(int32_t gear, float milliseconds);

// The height the player starts at: the given one, or the ground's where the
// ground stands above it (an imported or sculpted world), so that it never
// starts under the ground. Over no ground (false), the given one.
float startHeight(float given, bool overGround, float ground);

// Half the z extent of a local bounding box; 0 for a null box and +infinity
// for an infinite one.
float halfDepth(float minZ, float maxZ, bool isNull, bool isInfinite);

// Slope test over the ground heights sampled ahead of a character standing
// at height positionY: each sample counts as floor(|positionY + groundY|) and
// the ground is too steep when the largest and smallest differ by more than 40.
// No samples: not steep.
bool slopeTooSteep(float positionY, const std::vector<float>& groundHeights);

// Milliseconds between two readings of a 32-bit millisecond timer; correct
// across the timer's wrap-around.
uint32_t elapsedMilliseconds(uint32_t now, uint32_t last);

// Offset of a wandering target from the character's home along one axis, for
// a random integer r in 0..32767: 700 * (r / 16383 - 1), about -700 .. +700.04.
float wanderOffset(int r);

// Uniform pseudo-random integer in 0..32767 from the standard generator. The
// wander offsets assume exactly this range; glibc's rand() reaches 2^31 - 1,
// so wider generators are scaled down here.
int wanderRandom();

} // namespace kafle
