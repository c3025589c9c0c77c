#pragma once

#include <OgreSceneManager.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "scene/PlacedNodeEvents.h"
#include "world/BatchDistance.h"
#include "world/InstanceRegions.h"
#include "Kafle.h"

namespace kafle
{

class InstanceBatch;

// Draws the simple placed objects in batches, one per region of ground and
// kind, instead of one entity each. A simple object is a joint PlacedNode
// under the scene root with one visible entity of a one-sub-mesh mesh in the
// objects' vertex-colour material, no skeleton, no other material, no
// child nodes, not a character. It stays an ordinary object in every other
// way (picking, walking, the inspector, selection and saving see its
// entity); only its entity's visibility flag keeps it out of the pictures.
// The placed-node events say what changed; once a frame, after the scene
// graph update, the changed nodes are filed again and only the regions
// they touched rewrite their instance buffer.
class InstancedBatches : public PlacedNodeListener, public SceneManager::Listener
{
public:
    // The visibility flag of an entity a batch draws; the scene's visibility
    // mask leaves it out.
    static constexpr uint32 BATCHED_FLAG = 1u << 30;
    // Regions are this many world units square (a terrain page).
    static constexpr float REGION_SIZE = 1000.0f;
    static const String MATERIAL;

    InstancedBatches(SceneManager* scene, PlacedNodeEvents* events);
    ~InstancedBatches() override;
    InstancedBatches(const InstancedBatches&) = delete;
    InstancedBatches& operator=(const InstancedBatches&) = delete;

    // Files what changed since the last call and rewrites the regions it
    // touched (the scene-graph listener calls it each frame).
    void update();

    // Figures for logs and benchmarks.
    size_t batchedCount() const { return regions.size(); }
    size_t batchCount() const { return batches.size(); }
    // The memory the filing and the batches hold (instance buffers counted
    // as the rows they can take).
    size_t bytes() const;
    // Instances the batches drew for the last viewer: 0 as stand-ins, 1 in
    // full.
    size_t drawnInstances(int level) const;

    void placedNodeAttached(PlacedNode& node) override { pending.insert(&node); }
    void placedNodeDetached(PlacedNode& node) override;
    void placedNodeMoved(PlacedNode& node) override { pending.insert(&node); }
    void placedNodeChanged(PlacedNode& node) override { pending.insert(&node); }

    void postUpdateSceneGraph(SceneManager* source, Camera* camera) override;

private:
    struct Kind
    {
        MeshPtr full, standIn;
        BatchDistance distance;
        bool shadows = true;
        AxisAlignedBox bounds;
    };
    // The kind of a simple object's entity (made on first sight), or -1 if
    // the node is not simple.
    int simpleKind(PlacedNode& node);
    void file(PlacedNode& node);
    void rebuild(const RegionKey& key);
    void destroyBatch(InstanceBatch* batch);

    SceneManager* scene;
    PlacedNodeEvents* events;
    SceneNode* batchNode = nullptr;
    InstanceRegions regions{REGION_SIZE};
    std::vector<Kind> kinds;
    std::map<std::pair<String, bool>, int> kindIndex;
    std::unordered_map<RegionKey, InstanceBatch*, RegionKeyHash> batches;
    std::unordered_set<PlacedNode*> pending;
    MaterialPtr material;
    unsigned long lastFrame = ~0ul;
    size_t madeBatches = 0;
    float shownFogMode = -1.0f;
};

} // namespace kafle
