/*
 * Hides the entities of simple placed nodes behind a visibility flag and draws them through shared
 * batches. Node events mostly just collect pointers in a pending set; once a frame update() files
 * those nodes by kind and region, then rebuilds the batches of the regions that were touched. A
 * kind is an index into a list that only grows, and the region key carries it from filing to
 * rebuilding. Without a usable material no listener is registered, and the entities go on drawing
 * themselves.
 */
#include "world/InstancedBatches.h"

#include <OgreEntity.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRenderQueue.h>
#include <OgreRoot.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>
#include <OgrePass.h>
#include <OgreGpuProgramParams.h>

#include "scene/PlacedNode.h"
#include "world/InstanceBatch.h"
#include "Kafle.h"

namespace kafle
{

const String InstancedBatches::MATERIAL = "Kafle/InstancedVertexColour";

namespace
{
// The material the batches imitate: only objects in it are batched.
const String OBJECT_MATERIAL = "Kafle/VertexColour";

// "tree.mesh" -> "tree_far.mesh"
String standInName(const String& mesh)
{
    const size_t dot = mesh.rfind('.');
    return dot == String::npos ? mesh + "_far" : mesh.substr(0, dot) + "_far" + mesh.substr(dot);
}
} // namespace

InstancedBatches::InstancedBatches(SceneManager* sceneManager, PlacedNodeEvents* placedEvents)
    : scene(sceneManager), events(placedEvents)
{
    material = MaterialManager::getSingleton().getByName(MATERIAL);
    if (material)
        material->load();
    if (!material || !material->getBestTechnique())
    {
        LogManager::getSingleton().logMessage("Batches: no usable " + MATERIAL + "; objects are drawn one by one");
        material.reset();
        return;
    }
    batchNode = scene->getRootSceneNode()->createChildSceneNode();
    // An object is drawn only if its flags share a bit with the scene's mask, so an entity holding
    // just this flag drops out of the picture while it stays attached to its node.
    scene->setVisibilityMask(scene->getVisibilityMask() & ~BATCHED_FLAG);
    scene->addListener(this);
    events->add(this);
    // objects already in the scene are filed at the next frame too
    for (Node* child : scene->getRootSceneNode()->getChildren())
        if (auto* placed = dynamic_cast<PlacedNode*>(child))
            pending.insert(placed);
}

InstancedBatches::~InstancedBatches()
{
    // No material means the constructor returned early: there is no node, listener or mask change
    // to undo.
    if (!material)
        return;
    events->remove(this);
    scene->removeListener(this);
    for (auto& entry : batches)
        destroyBatch(entry.second);
    batches.clear();
    scene->destroySceneNode(batchNode);
    scene->setVisibilityMask(scene->getVisibilityMask() | BATCHED_FLAG);
    // the entities draw themselves again
    for (Node* child : scene->getRootSceneNode()->getChildren())
        if (auto* placed = dynamic_cast<PlacedNode*>(child))
            for (MovableObject* object : placed->getAttachedObjects())
                if (object->getVisibilityFlags() == BATCHED_FLAG)
                    object->setVisibilityFlags(MovableObject::getDefaultVisibilityFlags());
}

size_t InstancedBatches::drawnInstances(int detail) const
{
    size_t n = 0;
    for (const auto& entry : batches)
        n += entry.second->drawnCount(detail);
    return n;
}

void InstancedBatches::destroyBatch(InstanceBatch* batch)
{
    // Read before detaching, which clears the batch's parent. Each batch has a node of its own, so
    // that node goes with it.
    SceneNode* node = batch->getParentSceneNode();
    batch->detachFromParent();
    delete batch;
    if (node != nullptr)
        scene->destroySceneNode(node);
}

void InstancedBatches::placedNodeDetached(PlacedNode& node)
{
    // update() dereferences the pending pointers, so a node that leaves must be out of the set
    // before then. Its address is also its id in the filing.
    pending.erase(&node);
    regions.remove(reinterpret_cast<std::uintptr_t>(&node));
}

int InstancedBatches::simpleKind(PlacedNode& node)
{
    if (!node.isJoint() || node.getParent() != scene->getRootSceneNode() || node.numChildren() != 0 ||
        node.numAttachedObjects() != 1)
        return -1;
    auto* entity = dynamic_cast<Entity*>(node.getAttachedObject(0));
    if (entity == nullptr || !entity->getVisible() || entity->hasSkeleton() || entity->getListener() != nullptr ||
        entity->getNumSubEntities() != 1)
        return -1;
    const MeshPtr& mesh = entity->getMesh();
    if (mesh->getNumSubMeshes() != 1 || mesh->getSubMesh(0)->getMaterialName() != OBJECT_MATERIAL ||
        entity->getSubEntity(0)->getMaterialName() != OBJECT_MATERIAL)
        return -1;
    const std::pair<String, bool> key(mesh->getName(), entity->getCastShadows());
    auto found = kindIndex.find(key);
    if (found != kindIndex.end())
        return found->second;

    Kind kind;
    kind.full = mesh;
    kind.shadows = entity->getCastShadows();
    kind.bounds = mesh->getBounds();
    const String far = standInName(mesh->getName());
    if (ResourceGroupManager::getSingleton().resourceExistsInAnyGroup(far))
    {
        try
        {
            MeshPtr standIn = MeshManager::getSingleton().load(
                far, ResourceGroupManager::getSingleton().findGroupContainingResource(far));
            if (standIn->getNumSubMeshes() == 1)
                kind.standIn = standIn;
        }
        catch (const Exception& e)
        {
            LogManager::getSingleton().logMessage("Batches: " + far + " does not load: " + e.getDescription());
        }
    }
    const IndexData* indices = mesh->getSubMesh(0)->indexData;
    kind.distance = BatchDistance::forRadius(mesh->getBoundingSphereRadius(), bool(kind.standIn),
                                             indices != nullptr ? float(indices->indexCount / 3) : 0.0f);
    LogManager::getSingleton().logMessage(
        "Batches: kind " + mesh->getName() + (kind.shadows ? "" : " (no shadows)") + ": full mesh within " +
        StringConverter::toString(kind.distance.full) + ", " + (kind.standIn ? far : String("full mesh")) +
        " within " + StringConverter::toString(kind.distance.far));
    kinds.push_back(kind);
    // Kinds are not removed or reordered, so this index stays valid in every region key that holds
    // it.
    const int index = int(kinds.size() - 1);
    kindIndex[key] = index;
    return index;
}

// Decides afresh each time whether the node belongs in a batch, so new, moved and changed nodes
// take the same path. A node that has stopped being simple, by gaining a child node for example,
// is taken out of its region.
void InstancedBatches::file(PlacedNode& node)
{
    const auto id = reinterpret_cast<std::uintptr_t>(&node);
    const int kind = simpleKind(node);
    if (kind < 0)
    {
        regions.remove(id);
        // drawn by its entity again
        for (MovableObject* object : node.getAttachedObjects())
            if (object->getVisibilityFlags() == BATCHED_FLAG)
                object->setVisibilityFlags(MovableObject::getDefaultVisibilityFlags());
        return;
    }
    MovableObject* entity = node.getAttachedObject(0);
    // This replaces all the flags instead of adding a bit: any other bit shared with the scene's
    // mask would leave the entity drawn along with its batch.
    entity->setVisibilityFlags(BATCHED_FLAG);
    const Affine3& t = node._getFullTransform();
    float rows[InstanceRegions::FLOATS_PER_INSTANCE];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            rows[r * 4 + c] = float(t[r][c]);
    regions.place(id, kind, rows);
}

void InstancedBatches::rebuild(const RegionKey& key)
{
    const size_t count = regions.count(key);
    auto found = batches.find(key);
    if (count == 0)
    {
        if (found != batches.end())
        {
            destroyBatch(found->second);
            batches.erase(found);
        }
        return;
    }
    const Kind& kind = kinds[size_t(key.kind)];
    InstanceBatch* batch = nullptr;
    if (found == batches.end())
    {
        // The counter only goes up, so a new batch does not reuse the name of a destroyed one.
        batch = new InstanceBatch("KafleBatch" + StringConverter::toString(++madeBatches), kind.full, kind.standIn,
                                  material, kind.distance);
        batch->setCastShadows(kind.shadows);
        // before the ground: where a forest hides it, the depth test spares
        // the rasteriser the ground's costly texturing
        batch->setRenderQueueGroup(RENDER_QUEUE_4);
        // a node each: the scene walk culls batches by their node's bounds
        batchNode->createChildSceneNode()->attachObject(batch);
        batches[key] = batch;
    }
    else
        batch = found->second;

    const std::vector<float>& rows = regions.rows(key);
    AxisAlignedBox bounds;
    for (size_t i = 0; i < count; ++i)
    {
        const float* m = &rows[i * InstanceRegions::FLOATS_PER_INSTANCE];
        const Affine3 t(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
        // The transform works in place, so each instance starts from a fresh copy of the mesh's
        // box. Without rotation or scale, a box from -1 to 1 in x placed at 2500 and 2600 merges
        // to 2499 to 2601. The result can reach past the region's edge, since an instance is filed
        // by its origin alone.
        AxisAlignedBox one = kind.bounds;
        one.transform(t);
        bounds.merge(one);
    }
    batch->setInstances(rows.data(), count, bounds);
}

size_t InstancedBatches::bytes() const
{
    size_t n = regions.size() * InstanceRegions::bytesPerInstance();
    for (const auto& entry : batches)
        n += entry.second->bytes();
    return n;
}

void InstancedBatches::update()
{
    const size_t filed = pending.size();
    // the batches' fog follows the scene's, as the entities' does
    const float fogMode = float(scene->getFogMode());
    // shownFogMode starts at -1, which is no fog mode's value, so the first update sets the
    // constant in any case.
    if (fogMode != shownFogMode)
    {
        shownFogMode = fogMode;
        if (Technique* technique = material->getBestTechnique())
            technique->getPass(0)->getFragmentProgramParameters()->setNamedConstant("fogMode", fogMode);
    }
    // All the nodes are filed before any batch is rebuilt, so a region touched by many of them is
    // rewritten once.
    for (PlacedNode* node : pending)
        file(*node);
    pending.clear();
    const std::vector<RegionKey> touched = regions.takeTouched();
    for (const RegionKey& key : touched)
        rebuild(key);
    // this frame's scene-graph update has passed: bring the batches' new
    // bounds up to date for the views drawn now
    if (!touched.empty())
        batchNode->_update(true, false);
    // a scene read in: what the batches hold
    if (filed >= 1000)
        LogManager::getSingleton().logMessage(
            "Batches: " + std::to_string(regions.size()) + " objects in " + std::to_string(batches.size()) +
            " batches, " + std::to_string(bytes() / 1024) + " KiB (" +
            std::to_string(regions.size() ? bytes() / regions.size() : 0) + " bytes an object)");
}

void InstancedBatches::postUpdateSceneGraph(SceneManager*, Camera*)
{
    // once a frame: the shadow camera's and other views' updates follow
    const unsigned long frame = Root::getSingleton().getNextFrameNumber();
    // lastFrame starts at the largest value of its type, so the first frame is not mistaken for
    // one already handled.
    if (frame == lastFrame)
        return;
    lastFrame = frame;
    update();
}

} // namespace kafle
