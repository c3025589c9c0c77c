#pragma once

#include "Canvas.h"

// The picture shown while the world is built: a dark backdrop with an emblem
// of isometric floor tiles ("kafle") and three progress dots. No words.
Canvas paintLoadingImage(int width, int height);
