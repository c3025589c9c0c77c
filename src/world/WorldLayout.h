#pragma once

#include <string>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// Where a world keeps its files: every file and folder name of a world, and
// nowhere else. The names are part of the world's format (a world saved by
// one build opens in the next), so they never change. Paths are relative to
// the world folder, which is the editor's working folder; tools and tests
// that hold a world elsewhere give its folder. No engine types.
//
//   Media/mapa.bin       heightmap
//   Media/terrain.png    layer image
//   Media/scene.xml      scene
//   Media/world.cfg      the world's size (optional)
//   Media/save.journal   a save under way (SaveCommit)
//   Recovery/            the recovery copy of unsaved work: the three files
//                        under their own names, and recovery.txt
class WorldLayout
{
public:
    static constexpr const char* MEDIA = "Media";
    static constexpr const char* HEIGHTMAP = "mapa.bin";
    static constexpr const char* LAYERS = "terrain.png";
    static constexpr const char* SCENE = "scene.xml";
    static constexpr const char* DESCRIPTION = "world.cfg";
    static constexpr const char* RECOVERY = "Recovery";
    static constexpr const char* RECOVERY_MANIFEST = "recovery.txt";

    // The world in `folder`; empty: the working folder.
    explicit WorldLayout(std::string folder = std::string());

    // "Media", and a file in it ("Media/" + name).
    std::string media() const;
    std::string media(const std::string& name) const;
    std::string heightmap() const;
    std::string layers() const;
    std::string scene() const;
    std::string description() const;
    // The journal of a save under way.
    std::string journal() const;
    // The files a save writes, in the order it puts them in place: layer
    // image, heightmap, scene.
    std::vector<std::string> savedFiles() const;

    // "Recovery", a file in it, and the copy's manifest.
    std::string recovery() const;
    std::string recovery(const std::string& name) const;
    std::string recoveryManifest() const;

private:
    std::string below(const std::string& path) const;

    std::string folder;
};

} // namespace kafle
