#pragma once

#include "support/HeadlessOgre.h"

#include <cstdint>
#include <string>
#include <vector>

// A headless engine with a scratch folder for the "General" resource group,
// where a test writes the heightmaps and layer images it needs. The registry's
// scene manager is the fixture's.
class TerrainWorld : public HeadlessOgre
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the scratch folder a "General" location and initialises the
    // groups; call after writing the files the test loads.
    void openFolder();
    // Path of a file in the scratch folder.
    std::string path(const std::string& file) const { return folder + "/" + file; }
    void writeBytes(const std::string& file, const std::vector<unsigned char>& bytes) const;
    std::vector<unsigned char> readBytes(const std::string& file) const;
    // A heightmap file of width x height samples, every sample raw.
    void writeHeightmap(const std::string& file, int width, int height, uint16_t raw) const;
    // An RGB layer image of the given size, every pixel (r, g, b).
    void writeImage(const std::string& file, unsigned width, unsigned height, unsigned char r,
                    unsigned char g, unsigned char b) const;
    // Stand-ins for the terrain shader programs, so page materials build
    // without a render system.
    void declareTerrainPrograms();
    // Text of the engine log so far (from this test only: several test
    // processes share one log file).
    std::string logText() const { return capture.text; }

    struct LogCapture : Ogre::LogListener
    {
        void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
                           bool&) override
        {
            text += message + "\n";
        }
        std::string text;
    };

    std::string folder;
    LogCapture capture;
};
