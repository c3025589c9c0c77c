/*
 * Converts the generator's in-memory geometry, bones and pixels into OGRE resources just long
 * enough for OGRE's serializers and image codec to write them to disk. Both mesh exporters follow
 * one path: create a manual resource, mark it loaded while it is still empty, fill it, set its
 * bounds, serialize it and remove it from its manager. A character first gets its skeleton and
 * walk animation, and that skeleton has to stay registered until the skinned mesh that refers to
 * it has been written. The geometry is copied into hardware buffers, so the caller's data is left
 * as it was.
 */
#include "MediaExport.h"

#include <Ogre.h>
#include <OgreMeshSerializer.h>
#include <OgreSkeletonSerializer.h>

#include <cstring>

namespace worldgen
{

namespace
{

// Materials, meshes and skeletons all go into this one group, so a material made for one export is
// found again by the next.
const Ogre::String& group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;

// Only '/' separates directories: "out/models/hut.mesh" gives "hut.mesh", and a path without a
// slash comes back whole.
std::string baseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Fills `mesh` with one sub-mesh per part, each with its own vertex data:
// position, normal, colour (4 bytes), texture coordinates.
void fillMesh(Ogre::Mesh* mesh, const MeshBuilder& geometry, bool skinned)
{
    Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
    for (const MeshBuilder::Part& part : geometry.parts())
    {
        Ogre::SubMesh* sub = mesh->createSubMesh();
        // Indices in a part count from that part's own first vertex, so the parts cannot draw on
        // one shared vertex pool.
        sub->useSharedVertices = false;
        // A sub-mesh keeps its material by reference, not by name: without a
        // material of that name here the file would carry no name at all.
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        Ogre::MaterialPtr material = materials.getByName(part.material, group);
        if (!material)
            material = materials.create(part.material, group);
        sub->setMaterial(material);
        auto* data = new Ogre::VertexData();
        // The sub-mesh owns the vertex data from here on and frees it when the mesh is destroyed.
        sub->vertexData = data;
        data->vertexStart = 0;
        data->vertexCount = part.vertices.size();
        // Position and normal in buffer 0, colour and texture coordinates in
        // buffer 1: software skinning rewrites buffer 0 only, and would
        // leave other elements sharing that buffer undefined.
        Ogre::VertexDeclaration* decl = data->vertexDeclaration;
        // The offsets, the strides of 24 and 12 bytes below and the copy loop describe the same
        // layout and must change together: two triples of floats in buffer 0, four colour bytes
        // and two floats in buffer 1.
        decl->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
        decl->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
        decl->addElement(1, 0, Ogre::VET_UBYTE4_NORM, Ogre::VES_DIFFUSE);
        decl->addElement(1, 4, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);
        const std::size_t count = part.vertices.size();
        std::vector<float> geometryData(count * 6);
        std::vector<unsigned char> surfaceData(count * 12);
        for (std::size_t i = 0; i < count; ++i)
        {
            const MeshVertex& v = part.vertices[i];
            const float f[6] = {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z};
            std::memcpy(&geometryData[i * 6], f, sizeof f);
            // Buffer 1 mixes bytes and floats, so it is assembled as raw bytes; the texture
            // coordinates start right after the four colour bytes.
            std::memcpy(&surfaceData[i * 12], v.rgba, 4);
            const float uv[2] = {v.uv.x, v.uv.y};
            std::memcpy(&surfaceData[i * 12 + 4], uv, sizeof uv);
        }
        Ogre::HardwareVertexBufferSharedPtr geometryBuffer =
            buffers.createVertexBuffer(24, count, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        geometryBuffer->writeData(0, geometryData.size() * sizeof(float), geometryData.data(), true);
        Ogre::HardwareVertexBufferSharedPtr surfaceBuffer =
            buffers.createVertexBuffer(12, count, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        surfaceBuffer->writeData(0, surfaceData.size(), surfaceData.data(), true);
        data->vertexBufferBinding->setBinding(0, geometryBuffer);
        data->vertexBufferBinding->setBinding(1, surfaceBuffer);

        // With 65535 vertices the highest index is 65534 and 16 bits are enough; one more vertex
        // switches the part to 32-bit indices.
        const bool wide = part.vertices.size() > 65535;
        Ogre::HardwareIndexBufferSharedPtr ibuf = buffers.createIndexBuffer(
            wide ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT, part.indices.size(),
            Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        if (wide)
            ibuf->writeData(0, part.indices.size() * 4, part.indices.data(), true);
        else
        {
            // The builder stores 32-bit indices, so they are converted one by one; the test above
            // ensures that each value fits.
            std::vector<std::uint16_t> narrow(part.indices.begin(), part.indices.end());
            ibuf->writeData(0, narrow.size() * 2, narrow.data(), true);
        }
        sub->indexData->indexBuffer = ibuf;
        sub->indexData->indexStart = 0;
        sub->indexData->indexCount = part.indices.size();

        // Each vertex follows one bone with full weight. The bone number is used as a handle, so
        // it has to match the handles given out in exportCharacter.
        if (skinned)
            for (std::size_t i = 0; i < part.vertices.size(); ++i)
                sub->addBoneAssignment(
                    Ogre::VertexBoneAssignment{static_cast<unsigned int>(i), part.vertices[i].bone, 1.0f});
    }
}

void setBounds(Ogre::Mesh* mesh, const Ogre::AxisAlignedBox& box)
{
    // Passing false keeps the box exactly as given, without OGRE's extra padding.
    mesh->_setBounds(box, false);
    // The radius is measured from the mesh origin, not from the box centre: corners (-1, 0, -1)
    // and (1, 2, 1) have lengths 1.41 and 2.45, so it becomes 2.45.
    mesh->_setBoundingSphereRadius(std::max(box.getMinimum().length(), box.getMaximum().length()));
}

// A manual resource that was never loaded is not unloaded either: removing it
// would leave its sub-meshes (or bones) behind. Loading the still empty
// resource marks it loaded, so that removal frees what was added to it.
template <typename Resource> void markLoaded(const Resource& resource)
{
    resource->load();
}

} // namespace

void exportStaticMesh(const MeshBuilder& geometry, const std::string& path)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(baseName(path), group);
    markLoaded(mesh);
    fillMesh(mesh.get(), geometry, false);
    setBounds(mesh.get(), geometry.bounds());
    Ogre::MeshSerializer().exportMesh(mesh.get(), path);
    // Removing the mesh frees its buffers and releases its name, which createManual would refuse
    // to use twice.
    Ogre::MeshManager::getSingleton().remove(mesh);
}

void exportCharacter(const Humanoid& character, const std::string& meshPath, const std::string& skeletonName,
                     const std::string& skeletonPath)
{
    Ogre::SkeletonPtr skeleton = Ogre::SkeletonManager::getSingleton().create(skeletonName, group, true);
    markLoaded(skeleton);
    std::vector<Ogre::Bone*> bones;
    for (std::size_t i = 0; i < character.bones.size(); ++i)
    {
        const BoneSpec& spec = character.bones[i];
        // The handle equals the position in the bone list, which is what the bone numbers stored
        // in the vertices refer to.
        Ogre::Bone* bone = skeleton->createBone(spec.name, static_cast<unsigned short>(i));
        // A parent has to come before its children in the list, because it is looked up among the
        // bones created so far.
        if (spec.parent >= 0)
            bones[static_cast<std::size_t>(spec.parent)]->addChild(bone);
        bone->setPosition(spec.position);
        bones.push_back(bone);
    }
    // Key frames are offsets from the binding pose, so the pose is fixed once all bones are in
    // place and before any animation is added.
    skeleton->setBindingPose();

    Ogre::Animation* walk = skeleton->createAnimation("Walk", walkCycleLength);
    walk->setInterpolationMode(Ogre::Animation::IM_SPLINE);
    std::vector<Ogre::NodeAnimationTrack*> tracks;
    for (std::size_t i = 0; i < bones.size(); ++i)
        tracks.push_back(walk->createNodeTrack(static_cast<unsigned short>(i), bones[i]));
    // Seventeen keys are written for sixteen steps. Key 4 has phase and time 0.25; key 16 wraps to
    // phase 0 but sits at time 1.0, so the end of the cycle repeats its start exactly.
    for (int k = 0; k <= walkKeyCount; ++k)
    {
        const float phase = static_cast<float>(k % walkKeyCount) / static_cast<float>(walkKeyCount);
        const std::vector<BoneKey> pose = walkPose(phase);
        const float time = walkCycleLength * static_cast<float>(k) / static_cast<float>(walkKeyCount);
        for (std::size_t i = 0; i < tracks.size(); ++i)
        {
            Ogre::TransformKeyFrame* key = tracks[i]->createNodeKeyFrame(time);
            // The pose is read by bone index, so walkPose must return at least one entry per bone,
            // in the order of the bone list.
            key->setRotation(pose[i].rotation);
            key->setTranslate(pose[i].translate);
        }
    }
    Ogre::SkeletonSerializer().exportSkeleton(skeleton.get(), skeletonPath);

    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(baseName(meshPath), group);
    markLoaded(mesh);
    fillMesh(mesh.get(), character.geometry, true);
    mesh->_notifySkeleton(skeleton);
    // Builds the blend data from the assignments made in fillMesh, so it has to come after it.
    mesh->_compileBoneAssignments();
    setBounds(mesh.get(), character.bounds);
    Ogre::MeshSerializer().exportMesh(mesh.get(), meshPath);
    Ogre::MeshManager::getSingleton().remove(mesh);
    Ogre::SkeletonManager::getSingleton().remove(skeleton);
}

// The buffer must hold at least width * height * 3 bytes, for example 786432 for a 512 x 512
// image. The cast only satisfies OGRE's non-const parameter, and the final false leaves ownership
// of the memory with the vector.
void saveRgbImage(const std::vector<std::uint8_t>& rgb, int width, int height, const std::string& path)
{
    Ogre::Image image;
    // The image only borrows the pixels while it is saved.
    image.loadDynamicImage(const_cast<std::uint8_t*>(rgb.data()), static_cast<Ogre::uint32>(width),
                           static_cast<Ogre::uint32>(height), 1, Ogre::PF_BYTE_RGB, false);
    image.save(path);
}

} // namespace worldgen
