/*
 * Copies the entries of a configuration file into Ogre's resource group manager, which must exist
 * before the call.
 */
#include "app/ResourceLocations.h"

#include <OgreConfigFile.h>
#include <OgreResourceGroupManager.h>
#include "Kafle.h"

namespace kafle
{

void addResourceLocations(const std::string& cfgPath)
{
    Ogre::ConfigFile cf;
    cf.load(cfgPath, "\t:=", true);
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const auto& section : cf.getSettingsBySection())
    {
        // The key is the archive type and the value the location.
        for (const auto& setting : section.second)
            groups.addResourceLocation(setting.second, setting.first, section.first, false, false);
    }
}

} // namespace kafle
