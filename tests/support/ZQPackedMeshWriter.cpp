/*
 * Builds mesh descriptions and serialises them to MessagePack. The factory functions lay out
 * interleaved vertex floats in buffer 0 and 16-bit triangle indices in buffer 1, then list the
 * attributes in the order their floats follow each other within a vertex. pack() writes whatever
 * the fields hold without checking them, so callers can change a description before packing it.
 * The order and sizes of the attributes must match the float layout, because no offsets or strides
 * are written.
 */
#include "ZQPackedMeshWriter.h"

#include <msgpack.h>

#include <cstring>

namespace {

void packText(msgpack_packer& packer, const std::string& text) {
    msgpack_pack_str(&packer, text.size());
    msgpack_pack_str_body(&packer, text.data(), text.size());
}

}  // namespace

// Copies the floats as they lie in memory, so the byte order is that of the machine running this.
std::vector<uint8_t> ZQPackedMeshWriter::floatBytes(const std::vector<float>& values) {
    std::vector<uint8_t> bytes(values.size() * sizeof(float));
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

std::vector<uint8_t> ZQPackedMeshWriter::indexBytes(const std::vector<uint16_t>& indices) {
    std::vector<uint8_t> bytes(indices.size() * sizeof(uint16_t));
    if (!indices.empty()) std::memcpy(bytes.data(), indices.data(), bytes.size());
    return bytes;
}

ZQPackedMeshWriter ZQPackedMeshWriter::positions(const std::vector<float>& xyz, const std::vector<uint16_t>& indices) {
    ZQPackedMeshWriter writer;
    writer.buffers = {{floatBytes(xyz)}, {indexBytes(indices)}};
    // Type 0 describes vertex data and takes a name and a size. The type 1 entry points at the
    // index buffer, and pack() leaves out its name and size.
    writer.attributes = {{0, 0, "vertexPosition", 3}, {1, 1, "", std::nullopt}};
    return writer;
}

ZQPackedMeshWriter ZQPackedMeshWriter::box(float halfX, float halfY, float halfZ) {
    // Each face: its normal axis and sign; the four corners go round it.
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            // The other two axes follow in cyclic order, so u cross v points along +axis. For axis
            // 1 (y), u is 2 (z) and v is 0 (x).
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            const float half[3] = {halfX, halfY, halfZ};
            // A vertex takes 8 floats: position 3, normal 3, texture coordinate 2. Before the
            // third face there are 64 floats, so its first index is 8. Corners aren't shared
            // between faces, since each face needs its own normal.
            const uint16_t first = static_cast<uint16_t>(vertices.size() / 8);
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& corner : corners) {
                float position[3];
                float normal[3] = {0, 0, 0};
                position[axis] = sign * half[axis];
                // The sign mirrors u on the negative faces. Without it their corners would run
                // clockwise seen from outside, and their triangles would face inwards.
                position[u] = corner[0] * sign * half[u];
                position[v] = corner[1] * half[v];
                normal[axis] = sign;
                // The texture coordinate maps corner values -1 and 1 to 0 and 1. It uses the
                // unmirrored corner, so each face spans the full range.
                vertices.insert(vertices.end(), {position[0], position[1], position[2], normal[0], normal[1], normal[2],
                                                 (corner[0] + 1) / 2, (corner[1] + 1) / 2});
            }
            // Two triangles share the diagonal from the first to the third corner: for first = 8
            // they are 8, 9, 10 and 8, 10, 11.
            indices.insert(indices.end(), {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                                           first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)});
        }
    }
    ZQPackedMeshWriter writer;
    writer.buffers = {{floatBytes(vertices)}, {indexBytes(indices)}};
    writer.attributes = {{0, 0, "vertexPosition", 3},
                         {0, 0, "vertexNormal", 3},
                         {0, 0, "vertexTexCoord", 2},
                         {1, 1, "", std::nullopt}};
    return writer;
}

ZQPackedMeshWriter ZQPackedMeshWriter::skinnedSquares(const std::vector<SkinnedSquare>& squares,
                                                      std::vector<Bone> bones) {
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    for (const SkinnedSquare& square : squares) {
        // A vertex takes 16 floats here: the 8 of a box vertex, 4 weights and 4 joint indices.
        // Indices have 16 bits, so at most 16384 squares (65536 vertices) can be addressed.
        const uint16_t first = static_cast<uint16_t>(vertices.size() / 16);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& corner : corners) {
            vertices.insert(vertices.end(), {square.centreX + corner[0] * square.half,
                                             square.centreY + corner[1] * square.half, 0, 0, 0, 1,
                                             (corner[0] + 1) / 2, (corner[1] + 1) / 2});
            vertices.insert(vertices.end(), square.weights, square.weights + 4);
            // Joint indices are stored as floats, because the whole vertex lives in one float
            // buffer.
            vertices.insert(vertices.end(), square.joints, square.joints + 4);
        }
        indices.insert(indices.end(), {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                                       first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)});
    }
    ZQPackedMeshWriter writer;
    writer.buffers = {{floatBytes(vertices)}, {indexBytes(indices)}};
    writer.attributes = {{0, 0, "vertexPosition", 3},     {0, 0, "vertexNormal", 3},
                         {0, 0, "vertexTexCoord", 2},     {0, 0, "vertexJointWeights", 4},
                         {0, 0, "vertexJointIndices", 4}, {1, 1, "", std::nullopt}};
    writer.bones = std::move(bones);
    return writer;
}

std::vector<uint8_t> ZQPackedMeshWriter::pack() const {
    msgpack_sbuffer buffer;
    msgpack_sbuffer_init(&buffer);
    msgpack_packer packer;
    msgpack_packer_init(&packer, &buffer, msgpack_sbuffer_write);

    // An empty bone list still counts as present and is written as an empty array; only an absent
    // one drops the key.
    msgpack_pack_map(&packer, bones ? 3 : 2);
    packText(packer, "buffers");
    msgpack_pack_array(&packer, buffers.size());
    for (const Buffer& b : buffers) {
        msgpack_pack_map(&packer, 1);
        packText(packer, "data");
        // Both branches write the same bytes; only the MessagePack type in front of them differs.
        if (b.asText) {
            msgpack_pack_str(&packer, b.bytes.size());
            msgpack_pack_str_body(&packer, b.bytes.data(), b.bytes.size());
        } else {
            msgpack_pack_bin(&packer, b.bytes.size());
            msgpack_pack_bin_body(&packer, b.bytes.data(), b.bytes.size());
        }
    }
    packText(packer, "attributes");
    msgpack_pack_array(&packer, attributes.size());
    for (const Attribute& a : attributes) {
        const bool vertex = a.type == 0;
        // Must equal the number of keys written below: 2 for an index attribute, 3 for a vertex
        // attribute without a size, 4 with one.
        msgpack_pack_map(&packer, 2 + (vertex ? 1 : 0) + (vertex && a.vertexSize ? 1 : 0));
        packText(packer, "type");
        msgpack_pack_int(&packer, a.type);
        packText(packer, "buffer");
        msgpack_pack_int(&packer, a.buffer);
        if (vertex) {
            packText(packer, "name");
            packText(packer, a.name);
            if (a.vertexSize) {
                packText(packer, "vertexSize");
                msgpack_pack_int(&packer, *a.vertexSize);
            }
        }
    }
    if (bones) {
        packText(packer, "bones");
        msgpack_pack_array(&packer, bones->size());
        for (const Bone& bone : *bones) {
            msgpack_pack_map(&packer, 2);
            packText(packer, "id");
            packText(packer, bone.id);
            packText(packer, "transform");
            msgpack_pack_array(&packer, bone.transform.size());
            for (float value : bone.transform) msgpack_pack_float(&packer, value);
        }
    }
    // Copied before the sbuffer releases the memory it owns.
    std::vector<uint8_t> bytes(buffer.data, buffer.data + buffer.size);
    msgpack_sbuffer_destroy(&buffer);
    return bytes;
}
