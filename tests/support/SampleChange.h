#pragma once

// Which samples an edit changed, from two copies of a saved heightmap:
// width x height little-endian 16-bit samples, row by row. No engine: the
// window tests compare the files the editor wrote.

#include <algorithm>
#include <string>

// The smallest rectangle of samples that differ; lastColumn < firstColumn
// when none does.
struct ChangedSamples
{
    long firstColumn = 0, lastColumn = -1, firstRow = 0, lastRow = -1;
};

inline ChangedSamples changedSamples(const std::string& before, const std::string& after, long width)
{
    ChangedSamples c;
    c.firstColumn = width;
    c.firstRow = long(before.size() / 2) / std::max(width, 1L) + 1;
    for (size_t i = 0; i + 1 < before.size() && i + 1 < after.size(); i += 2)
    {
        if (before[i] == after[i] && before[i + 1] == after[i + 1])
            continue;
        const long sample = long(i / 2);
        c.firstColumn = std::min(c.firstColumn, sample % width);
        c.lastColumn = std::max(c.lastColumn, sample % width);
        c.firstRow = std::min(c.firstRow, sample / width);
        c.lastRow = std::max(c.lastRow, sample / width);
    }
    return c;
}
