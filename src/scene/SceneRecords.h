#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// What the scene writer puts in a scene file, copied out of the engine as
// plain values: the environment, every placed node in file order with its
// entities and lights. Copying these is all a save asks of the frame thread;
// the text is printed from them on the save worker (ScenePrinter), where no
// engine object may be touched. No engine types here.
struct SceneRecords
{
    // A name kept in `text`: the objects' names side by side in one buffer,
    // not one allocation each.
    struct Text
    {
        uint32_t at = 0;
        uint32_t size = 0;
    };

    struct Colour
    {
        float r = 0, g = 0, b = 0, a = 1;
    };

    // The fog as the scene manager has it; modeName null is no fog, written
    // as mode "none" only when keepNoFog (the scene said so).
    struct Fog
    {
        const char* modeName = nullptr;  // SceneFormat::fogModeName: static text
        bool keepNoFog = false;
        float density = 0, start = 0, end = 0;
        Colour colour;
    };
    struct Sky
    {
        bool present = false;
        std::string material;
        float curvature = 0, tiling = 0;  // a dome's only
        float distance = 0;
        bool drawFirst = true;
    };

    struct Entity
    {
        Text name;
        uint32_t mesh = 0;  // into names
        uint32_t queryBit = 0;
        bool visible = true;
        bool npc = false;
        bool castShadows = true;
        // sub-entity i's material is names[materials[firstMaterial + i]]
        uint32_t firstMaterial = 0;
        uint32_t materialCount = 0;
    };
    struct Light
    {
        Text name;
        const char* typeName = "";  // SceneFormat::lightTypeName: static text
        bool castShadows = false;
        float diffuse[3] = {0, 0, 0};
        float specular[3] = {0, 0, 0};
        float range = 0, constant = 0, linear = 0, quadratic = 0;
    };
    // An attached object in the order the node holds them: an index into
    // entities or lights.
    struct Attached
    {
        bool light = false;
        uint32_t index = 0;
    };

    // Nodes in document order (a parent before its children, siblings in
    // order); a node's children follow it with depth + 1, up to the next
    // node of its own depth or less. Depth 0 hangs below the root.
    struct Node
    {
        Text name;
        uint32_t depth = 0;
        bool joint = false;
        float position[3] = {0, 0, 0};
        float scale[3] = {1, 1, 1};
        float rotation[4] = {0, 0, 0, 1};  // x, y, z, w
        uint32_t firstAttached = 0;
        uint32_t attachedCount = 0;
    };

    Fog fog;
    Sky skyBox;
    Sky skyDome;
    Colour ambient;
    std::vector<Node> nodes;
    std::vector<Attached> attached;
    std::vector<Entity> entities;
    std::vector<Light> lights;
    std::vector<uint32_t> materials;
    // Mesh and material names: few distinct ones shared by many objects.
    std::vector<std::string> names;
    std::string text;

    Text keep(const std::string& name)
    {
        const Text kept{uint32_t(text.size()), uint32_t(name.size())};
        text += name;
        return kept;
    }
    std::string_view view(Text t) const { return std::string_view(text).substr(t.at, t.size); }

    // Empties the lists, keeping their memory for the next copy.
    void clear()
    {
        fog = Fog();
        skyBox = Sky();
        skyDome = Sky();
        ambient = Colour();
        nodes.clear();
        attached.clear();
        entities.clear();
        lights.clear();
        materials.clear();
        names.clear();
        text.clear();
    }
};

} // namespace kafle
