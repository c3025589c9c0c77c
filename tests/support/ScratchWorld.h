#pragma once

#include "support/HeadlessOgre.h"

#include <OgreLog.h>

#include <filesystem>
#include <string>
#include <vector>

// A headless engine with a throw-away world folder, "<scratch>/world", as the
// working folder: its "Media" folder is a writable location of the group
// "General" (the first, as in the shipped resources.cfg), so files a test
// puts there load through the engine and saves land where the editor puts
// them. The engine log's lines are collected, from this test only (several
// test processes share one log file).
class ScratchWorld : public HeadlessOgre, public Ogre::LogListener
{
protected:
    void SetUp() override;
    void TearDown() override;

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
                       bool&) override;

    // Path of a file below Media/.
    std::string media(const std::string& name) const { return (world / "Media" / name).string(); }
    // Writes a file below Media/ and makes the group see it.
    void put(const std::string& name, const std::string& bytes);
    // Makes the group see files written below Media/ since: a group indexes
    // a folder when the folder is added.
    void reindex();
    // Makes another folder the working folder until the test ends.
    void workIn(const std::filesystem::path& folder);

    // Whether some logged line contains every one of the parts.
    bool logged(const std::vector<std::string>& parts) const;
    // Whether some logged line is exactly `line`.
    bool loggedLine(const std::string& line) const;
    // The logged lines, each ended by a newline.
    std::string logText() const;

    std::filesystem::path scratch;
    std::filesystem::path world;
    std::vector<std::string> logLines;

private:
    std::filesystem::path before;
};

std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);
// A PNG of the given size, every pixel (x mod 256, y mod 256, 77).
std::string pngBytes(unsigned width, unsigned height);
