/*
 * Builds each path as text from the folder and the header's names, without touching the disk; all
 * of them pass through below(), so the folder is joined in one place.
 */
#include "world/WorldLayout.h"

#include "platform/SaveJournal.h"
#include "Kafle.h"

namespace kafle
{

WorldLayout::WorldLayout(std::string folder) : folder(std::move(folder))
{
}

std::string WorldLayout::below(const std::string& path) const
{
    // Without the empty case, "Media" would become "/Media", a path from the root. With folder
    // "w", heightmap() gives "w/Media/mapa.bin".
    return folder.empty() ? path : folder + "/" + path;
}

std::string WorldLayout::media() const
{
    return below(MEDIA);
}

std::string WorldLayout::media(const std::string& name) const
{
    return media() + "/" + name;
}

std::string WorldLayout::heightmap() const
{
    return media(HEIGHTMAP);
}

std::string WorldLayout::layers() const
{
    return media(LAYERS);
}

std::string WorldLayout::scene() const
{
    return media(SCENE);
}

std::string WorldLayout::description() const
{
    return media(DESCRIPTION);
}

std::string WorldLayout::journal() const
{
    return media(SaveJournal::FILE_NAME);
}

std::vector<std::string> WorldLayout::savedFiles() const
{
    // The description and the journal lie in Media too but are not listed.
    return {layers(), heightmap(), scene()};
}

std::string WorldLayout::recovery() const
{
    return below(RECOVERY);
}

std::string WorldLayout::recovery(const std::string& name) const
{
    // Takes a bare file name: "scene.xml" gives "Recovery/scene.xml" in the working folder.
    return recovery() + "/" + name;
}

std::string WorldLayout::recoveryManifest() const
{
    return recovery(RECOVERY_MANIFEST);
}

} // namespace kafle
