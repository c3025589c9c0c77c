/*
 * Holds placed objects as scene XML and turns them back into nodes at another spot. take() prints
 * the objects and cuts the text into one element each, kept with the object's position. place()
 * rewrites the outer position, joins the elements under one parent and has the scene reader build
 * the nodes. The stored texts stay as they were, so one take() can serve several place() calls.
 */
#include "world/ObjectCopies.h"

#include "scene/PlacedNode.h"
#include "scene/SceneFormat.h"
#include "scene/ScenePrinter.h"
#include "scene/SceneReader.h"
#include "scene/SceneRecords.h"
#include "scene/SceneWriter.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <tinyxml.h>
#include "Kafle.h"

namespace kafle
{

namespace
{
void setVector(TiXmlElement& element, const Vector3& v)
{
    element.SetAttribute("x", SceneFormat::formatReal(v.x));
    element.SetAttribute("y", SceneFormat::formatReal(v.y));
    element.SetAttribute("z", SceneFormat::formatReal(v.z));
}

} // namespace

// Shifts the object by the group's move first, then replaces y if both height queries succeed. An
// object at y 5 over ground at 3 lands at 5 + (7 - 3) = 9 over ground at 7, still 2 above it.
Vector3 ObjectCopies::landing(const Vector3& origin, const Vector3& centre, const Vector3& at,
                              const GroundSurface& ground)
{
    Vector3 to = origin + (at - centre);
    float before = 0.0f, after = 0.0f;
    if (ground.heightAt(origin.x, origin.z, before) && ground.heightAt(to.x, to.z, after))
        to.y = origin.y + (after - before);
    return to;
}

void ObjectCopies::take(const std::vector<SceneNode*>& joints)
{
    copies.clear();
    std::vector<SceneNode*> placed;
    for (SceneNode* node : joints)
        if (dynamic_cast<PlacedNode*>(node) != nullptr)
            placed.push_back(node);
    if (placed.empty())
        return;
    // printed by the scene file's own printer, then cut into one element
    // per object
    SceneRecords records;
    SceneWriter(placed.front()->getCreator()).nodeRecordsInto(placed, records);
    TiXmlDocument document;
    document.Parse(ScenePrinter::text(records).c_str());
    TiXmlElement* scene = document.RootElement();
    TiXmlElement* nodes = scene ? scene->FirstChildElement("nodes") : nullptr;
    size_t i = 0;
    // Pairs the i-th element with the i-th placed node, so the printed order must match the list.
    // Only direct children are walked; a nested node stays inside its parent's text.
    for (TiXmlElement* node = nodes ? nodes->FirstChildElement("node") : nullptr; node && i < placed.size();
         node = node->NextSiblingElement("node"), ++i)
    {
        TiXmlPrinter printer;
        node->Accept(&printer);
        copies.push_back(Copy{printer.Str(), placed[i]->getPosition()});
    }
}

Vector3 ObjectCopies::centre() const
{
    Vector3 sum = Vector3::ZERO;
    for (const Copy& copy : copies)
        sum += copy.origin;
    // Without copies this gives the zero vector and avoids a division by zero.
    return copies.empty() ? sum : sum / Real(copies.size());
}

std::vector<SceneNode*> ObjectCopies::place(const Vector3& at, SceneReader& reader, SceneManager* sceneManager,
                                            const GroundSurface& ground) const
{
    std::vector<SceneNode*> made;
    if (copies.empty() || sceneManager == nullptr)
        return made;
    const Vector3 middle = centre();
    TiXmlElement nodes("nodes");
    for (const Copy& copy : copies)
    {
        TiXmlDocument document;
        document.Parse(copy.nodeText.c_str());
        TiXmlElement* node = document.RootElement();
        if (node == nullptr)
            continue;
        // Child nodes hold positions relative to their parent, so only the outer one is moved.
        if (TiXmlElement* position = node->FirstChildElement("position"))
            setVector(*position, landing(copy.origin, middle, at, ground));
        // InsertEndChild() stores a clone, so the element outlives this pass's document.
        nodes.InsertEndChild(*node);
    }
    TiXmlPrinter printer;
    nodes.Accept(&printer);
    for (PlacedNode* node : reader.parseNodesText(printer.Str(), "copied objects", "General", sceneManager))
        made.push_back(node);
    return made;
}

} // namespace kafle
