#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A private folder for one fuzzing process, removed when the process ends:
// readers that take a file path or a resource name get each input as a file.
class FuzzScratch
{
public:
    // The process's folder, made on first use and removed at exit (engines
    // that fuzz targets keep to the end of the process never are).
    static FuzzScratch& shared();

    FuzzScratch();
    ~FuzzScratch();
    FuzzScratch(const FuzzScratch&) = delete;
    FuzzScratch& operator=(const FuzzScratch&) = delete;

    const std::string& folder() const { return path; }
    // Writes the bytes to name in the folder, replacing it; returns its path.
    std::string put(const std::string& name, const uint8_t* data, size_t size) const;

private:
    std::string path;
};
