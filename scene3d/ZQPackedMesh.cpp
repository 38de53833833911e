/*
 * Turns the bytes of a packed mesh into vertices, indices, a layout and bones, or into a reason
 * for refusing them. readMesh counts the values, unpacks them, reads the layout and only then the
 * buffers, because the layout says which buffers to take and how long a vertex is; the bounding
 * box comes last, from checked indices. The helpers stop by throwing, either a Refusal for a
 * broken rule of the format or a conversion error for a value of the wrong type, and
 * zqReadPackedMesh turns both into false and an empty mesh.
 */
#include "scene3d/ZQPackedMesh.h"

#include <cstring>
#include <exception>
#include <optional>
#include <utility>

#include "common/ZQLimits.h"
#include "model/ZQPackValue.h"
#include "model/ZQPackedReader.h"
#include "scene3d/ZQPackedTopObject.h"

// The buffers are copied into floats and 16-bit indices with memcpy and no byte swapping, so a
// big-endian build would get wrong numbers.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "packed meshes hold little-endian numbers");

namespace zq_packed_mesh_reader {
namespace {

// The attribute names a packed mesh may use, with the engine's vertex attribute numbers.
struct AttributeName {
    const char* name;
    int vertexAttrib;
};
constexpr AttributeName kAttributeNames[] = {
    {"vertexPosition", 0},     {"vertexTexCoord", 2},     {"vertexNormal", 6},
    {"vertexJointWeights", 7}, {"vertexJointIndices", 8},
};
constexpr int kPositionAttrib = 0;
// More floats per vertex than any attribute of the engine takes is damage, not data.
constexpr int kMaxAttributeSize = 16;
// Vertices and indices are byte strings, one value each: what a mesh holds besides them is a
// few values an attribute and a few dozen a bone.
constexpr size_t kMaxValues = size_t{1} << 20;
constexpr unsigned kTransformSize = 16;

// Not derived from std::exception, so it needs its own handler, which passes its words on to the
// caller.
struct Refusal {
    std::string why;
};

[[noreturn]] void refuse(std::string why) { throw Refusal{std::move(why)}; }

std::optional<int> vertexAttribFor(const std::string& name) {
    for (const AttributeName& entry : kAttributeNames)
        if (name == entry.name) return entry.vertexAttrib;
    return std::nullopt;
}

// The value under a text key; nil when the key is absent (which fails every conversion).
msgpack_object lookup(const msgpack_object_map& map, const char* key) {
    for (uint32_t i = 0; i < map.size; ++i) {
        const msgpack_object& k = map.ptr[i].key;
        if ((k.type == MSGPACK_OBJECT_STR || k.type == MSGPACK_OBJECT_BIN) && zqpack::asString(k) == key)
            return map.ptr[i].val;
    }
    return zqpack::makeNil();
}

// The reference points into `object` itself, so the argument must outlive it; a lookup result has
// to be stored in a variable before it is passed here.
const msgpack_object_map& asMap(const msgpack_object& object, const char* what) {
    if (object.type != MSGPACK_OBJECT_MAP) refuse(std::string(what) + " is not a map");
    return object.via.map;
}

const msgpack_object_array& asArray(const msgpack_object& object, const char* what) {
    if (object.type != MSGPACK_OBJECT_ARRAY) refuse(std::string(what) + " is not an array");
    return object.via.array;
}

// Where the vertices and the indices are, and the vertex layout.
struct Layout {
    int vertexBuffer = 0;
    // Stays 1 when no entry of type 1 names another buffer.
    int indexBuffer = 1;
    std::vector<ZQPackedMeshAttribute> attributes;
    int stride = 0;
    int positionOffset = 0;
};

Layout readLayout(const msgpack_object_array& entries) {
    Layout layout;
    for (uint32_t i = 0; i < entries.size; ++i) {
        const msgpack_object_map& entry = asMap(entries.ptr[i], "an attribute");
        // Type 0 describes a vertex attribute and type 1 names the index buffer; entries of other
        // types are passed over. When several entries of one type name a buffer, the last one
        // decides.
        const int type = zqpack::asInt(lookup(entry, "type"));
        if (type == 0) {
            layout.vertexBuffer = zqpack::asInt(lookup(entry, "buffer"));
            const std::string name = zqpack::asString(lookup(entry, "name"));
            const int size = zqpack::asInt(lookup(entry, "vertexSize"));
            if (const auto attrib = vertexAttribFor(name)) {
                if (size <= 0 || size > kMaxAttributeSize) refuse("attribute " + name + " has a bad vertexSize");
                layout.attributes.push_back({size, *attrib});
            }
        } else if (type == 1) {
            layout.indexBuffer = zqpack::asInt(lookup(entry, "buffer"));
        }
    }
    if (layout.attributes.empty()) refuse("no vertex attribute");
    // The box, the collision shapes and the drawing all need a position; the first one
    // counts, wherever it stands.
    bool positionFound = false;
    // Offsets are running sums of the sizes before: a normal of 3, a position of 3 and a texture
    // coordinate of 2 give a position offset of 3 and a stride of 8.
    for (const ZQPackedMeshAttribute& attribute : layout.attributes) {
        if (attribute.vertexAttrib == kPositionAttrib && !positionFound) {
            // A first position that is too short ends the search, even if a longer one follows,
            // and leads to the refusal below.
            if (attribute.size < 3) break;
            layout.positionOffset = layout.stride;
            positionFound = true;
        }
        layout.stride += attribute.size;
    }
    if (!positionFound) refuse("no position of three floats");
    return layout;
}

// If the layout names the same buffer for both uses, it is taken as vertices only and the mesh is
// refused for having no index buffer.
void readBuffers(const msgpack_object_array& buffers, const Layout& layout, ZQPackedMesh& mesh) {
    bool haveVertices = false;
    bool haveIndices = false;
    for (uint32_t i = 0; i < buffers.size; ++i) {
        const msgpack_object_map& entry = asMap(buffers.ptr[i], "a buffer");
        const msgpack_object data = lookup(entry, "data");
        if (data.type != MSGPACK_OBJECT_BIN) refuse("a buffer's data is not a byte string");
        const char* bytes = data.via.bin.ptr;
        const size_t length = data.via.bin.size;
        // Compared as signed numbers, so a negative buffer number matches nothing and ends in a
        // refusal after the loop.
        if (static_cast<int64_t>(i) == layout.vertexBuffer) {
            // The stride is at least 3 here, so the divisor is not zero. With a stride of 8 a
            // vertex takes 32 bytes: 96 bytes are three vertices, and 100 are refused.
            if (length % (sizeof(float) * static_cast<size_t>(mesh.stride)) != 0)
                refuse("the vertex buffer does not hold whole vertices");
            mesh.vertices.resize(length / sizeof(float));
            // An empty vector's data() may be null, which memcpy must not be given even for no
            // bytes.
            if (length > 0) std::memcpy(mesh.vertices.data(), bytes, length);
            haveVertices = true;
        } else if (static_cast<int64_t>(i) == layout.indexBuffer) {
            if (length % (3 * sizeof(uint16_t)) != 0) refuse("the index buffer does not hold whole triangles");
            if (length / (3 * sizeof(uint16_t)) > zq::limits::kMaxMeshTriangles)
                refuse("more than " + std::to_string(zq::limits::kMaxMeshTriangles) + " triangles");
            mesh.indices.resize(length / sizeof(uint16_t));
            if (length > 0) std::memcpy(mesh.indices.data(), bytes, length);
            haveIndices = true;
        }
    }
    if (!haveVertices) refuse("no vertex buffer");
    if (!haveIndices) refuse("no index buffer");
    if (mesh.indices.empty()) refuse("no triangles");
    // Checked after the loop because the two buffers may come in either order. An empty vertex
    // buffer gets this far and is refused here, as no index is below a count of 0.
    const size_t vertexCount = mesh.vertexCount();
    for (uint16_t index : mesh.indices)
        if (index >= vertexCount) refuse("an index names no vertex");
}

// Both lists grow together, so a bone's name and matrix share one index; neither is added until
// the whole entry has been converted.
void readBones(const msgpack_object_array& bones, ZQPackedMesh& mesh) {
    for (uint32_t i = 0; i < bones.size; ++i) {
        const msgpack_object_map& entry = asMap(bones.ptr[i], "a bone");
        const std::string id = zqpack::asString(lookup(entry, "id"));
        const msgpack_object transform = lookup(entry, "transform");
        if (transform.type != MSGPACK_OBJECT_ARRAY || transform.via.array.size != kTransformSize)
            refuse("a bone transform is not 16 numbers");
        cocos2d::Mat4 matrix;
        // The numbers go into the matrix in the file's order, without transposing.
        for (unsigned k = 0; k < kTransformSize; ++k) matrix.m[k] = zqpack::asFloat(transform.via.array.ptr[k]);
        mesh.boneNames.push_back(id);
        mesh.inverseBindPoses.push_back(matrix);
    }
}

void readMesh(const uint8_t* data, size_t size, ZQPackedMesh& mesh) {
    std::string why;
    // Counted before anything is unpacked: a file of a few megabytes of small numbers would
    // unpack to dozens of times its size.
    if (!zqCheckPackedTopObject(data, size, why, kMaxValues)) refuse(why);
    // Must stay alive until the last lookup below, since the unpacked objects live in its memory.
    // The mesh copies what it keeps.
    ZQPackedReader reader(data, size);
    msgpack_object root;
    // One whole object, with or without bytes after it.
    if (!zqReadPackedTopObject(reader, data, size, root, why)) refuse(why);
    const msgpack_object_map& top = asMap(root, "the top level");
    if (top.size == 0) refuse("the top-level map is empty");

    // An absent key and one that holds nil look the same from here on: both refuse the file,
    // except for the bones, which may be left out.
    const msgpack_object buffersObject = lookup(top, "buffers");
    const msgpack_object attributesObject = lookup(top, "attributes");
    if (buffersObject.type == MSGPACK_OBJECT_NIL) refuse("no buffers");
    if (attributesObject.type == MSGPACK_OBJECT_NIL) refuse("no attributes");
    const msgpack_object_array& buffers = asArray(buffersObject, "buffers");
    const msgpack_object_array& attributes = asArray(attributesObject, "attributes");
    const msgpack_object bonesObject = lookup(top, "bones");
    if (buffers.size == 0) refuse("buffers is empty");
    if (attributes.size == 0) refuse("attributes is empty");

    Layout layout = readLayout(attributes);
    mesh.attributes = std::move(layout.attributes);
    // Has to be set before readBuffers, which measures the vertex bytes by it.
    mesh.stride = layout.stride;
    mesh.positionOffset = layout.positionOffset;
    readBuffers(buffers, layout, mesh);
    if (bonesObject.type != MSGPACK_OBJECT_NIL) readBones(asArray(bonesObject, "bones"), mesh);

    // Runs after readBuffers has checked each index, because position() checks nothing.
    for (uint16_t index : mesh.indices) {
        const cocos2d::Vec3 corner = mesh.position(index);
        mesh.boundingBox.updateMinMax(&corner, 1);
    }
}

}  // namespace
}  // namespace zq_packed_mesh_reader

// The vertex must be below vertexCount(). With a stride of 8 and a position offset of 3, vertex 2
// has its position at float 2 * 8 + 3 = 19.
cocos2d::Vec3 ZQPackedMesh::position(size_t vertex) const {
    const float* v = vertices.data() + vertex * static_cast<size_t>(stride) + static_cast<size_t>(positionOffset);
    return {v[0], v[1], v[2]};
}

std::vector<cocos2d::Vec3> ZQPackedMesh::triangleCorners() const {
    std::vector<cocos2d::Vec3> corners;
    corners.reserve(indices.size());
    for (uint16_t index : indices) corners.push_back(position(index));
    return corners;
}

bool zqReadPackedMesh(const uint8_t* data, size_t size, ZQPackedMesh& mesh, std::string& why) {
    // Cleared first so that nothing of an earlier read is mixed in, and again on failure, because
    // readMesh fills the mesh piece by piece. On success `why` keeps what it held.
    mesh = ZQPackedMesh();
    using namespace zq_packed_mesh_reader;
    try {
        readMesh(data, size, mesh);
        return true;
    } catch (const zq_packed_mesh_reader::Refusal& refusal) {
        why = refusal.why;
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, which would otherwise report it as a
        // wrong value.
        why = "out of memory";
    } catch (const std::exception&) {
        // A value of the wrong type or range: the bytes themselves were refused above.
        why = "a value of the wrong kind";
    }
    mesh = ZQPackedMesh();
    return false;
}
