#pragma once

// A point in window coordinates (pixels from the top left of the client area).
struct Point
{
    int x, y;
};
