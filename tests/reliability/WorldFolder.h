#pragma once

#include "support/HeadlessOgre.h"

#include <OgreLog.h>

#include <filesystem>
#include <string>
#include <vector>

// Headless engine with a throw-away world: "<scratch>/world/Media" is the
// first, writable location of the group "General" (as in the shipped
// resources.cfg) and the working folder is "<scratch>/world", so saves land
// where the editor puts them. The engine log's lines are collected.
class WorldFolder : public HeadlessOgre, public Ogre::LogListener
{
protected:
    void SetUp() override;
    void TearDown() override;

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
                       bool&) override;

    // Writes a file below Media/ and makes the group see it.
    void put(const std::string& name, const std::string& bytes);
    // Makes the group see files written below Media/ since.
    void reindex();
    std::string media(const std::string& name) const { return (world / "Media" / name).string(); }
    // Whether some logged line contains every one of the parts.
    bool logged(const std::vector<std::string>& parts) const;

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

// While alive, this thread loses the capabilities that let root ignore file
// permissions, so permission tests mean the same as root and as a user.
class NoPermissionOverride
{
public:
    NoPermissionOverride();
    ~NoPermissionOverride();
    NoPermissionOverride(const NoPermissionOverride&) = delete;
    NoPermissionOverride& operator=(const NoPermissionOverride&) = delete;

private:
    unsigned savedEffective[2] = {0, 0};
    bool changed = false;
};
