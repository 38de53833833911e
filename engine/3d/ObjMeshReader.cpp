#include "engine/3d/ObjMeshReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

#include "engine/3d/ObjParsedModel.h"
#include "engine/3d/ObjTextScan.h"

namespace cocos2d {
namespace {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

struct Refusal {
    std::string why;
};

[[noreturn]] void refuse(std::string why) { throw Refusal{std::move(why)}; }

// Said of the counted text, before the library reads it. A face of fewer than three corners
// makes no triangle but costs as much as one, and each part is a mesh of its own to draw.
void refuseBeyondLimits(const ObjTextCounts& counts, size_t maxTriangles) {
    if (counts.triangles > maxTriangles) refuse("more than " + std::to_string(maxTriangles) + " triangles");
    if (counts.faces > maxTriangles) refuse("more than " + std::to_string(maxTriangles) + " faces");
    if (counts.parts > ObjMeshReader::kMaxParts)
        refuse("more than " + std::to_string(ObjMeshReader::kMaxParts) + " parts");
}

void requireFinite(const std::vector<float>& numbers, const char* what) {
    for (float n : numbers)
        if (!std::isfinite(n)) refuse(std::string("a ") + what + " that is not a finite number");
}

// Every corner names an existing position, and a normal and texture coordinate when it
// names one at all.
void checkCorners(const ObjParsedModel& model) {
    const auto positions = static_cast<int64_t>(model.positions.size() / 3);
    const auto normals = static_cast<int64_t>(model.normals.size() / 3);
    const auto texCoords = static_cast<int64_t>(model.texCoords.size() / 2);
    for (const ObjCorner& corner : model.corners) {
        if (corner.position < 0 || corner.position >= positions) refuse("a face names no position");
        if (corner.normal < -1 || corner.normal >= normals) refuse("a face names no normal");
        if (corner.texCoord < -1 || corner.texCoord >= texCoords) refuse("a face names no texture coordinate");
    }
}

size_t trianglesOf(const ObjFace& face) { return face.corners >= 3 ? face.corners - 2u : 0u; }

float colorChannel(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f; }

class PartBuilder {
public:
    explicit PartBuilder(const ObjParsedModel& model) : _model(model), _first(model.positions.size() / 3, kNone) {}

    // Makes room for a part of `triangles` triangles at once: growing step by step would
    // copy its vertices several times over, and fresh memory is costly to touch.
    void startPart(MeshFilePart& part, size_t triangles) {
        part.indices.reserve(3 * triangles);
        part.vertices.reserve(3 * triangles * MeshFilePart::kFloatsPerVertex);
        _links.reserve(3 * triangles);
    }

    // Appends one triangle of the face's corners a, b, c.
    void addTriangle(MeshFilePart& part, const ObjCorner& a, const ObjCorner& b, const ObjCorner& c) {
        const ObjCorner* corners[3] = {&a, &b, &c};
        Vec3 faceNormal;
        bool haveFaceNormal = false;
        for (const ObjCorner* corner : corners) {
            if (corner->normal < 0 && !haveFaceNormal) {
                faceNormal = normalOf(position(a.position), position(b.position), position(c.position));
                haveFaceNormal = true;
            }
            part.indices.push_back(vertexFor(part, *corner, faceNormal));
        }
    }

    // Forgets the shared corners of the part just built.
    void finishPart() {
        for (int v : _touched) _first[static_cast<size_t>(v)] = kNone;
        _touched.clear();
        _links.clear();
    }

    Vec3 position(int v) const {
        const float* p = &_model.positions[3 * static_cast<size_t>(v)];
        return {p[0], p[1], p[2]};
    }

private:
    // A vertex that an earlier corner of the part with the same position, normal and
    // texture coordinate made, or a new one. Corners without a normal take their face's and
    // are never shared.
    uint32_t vertexFor(MeshFilePart& part, const ObjCorner& corner, const Vec3& faceNormal) {
        const size_t v = static_cast<size_t>(corner.position);
        const bool shared = corner.normal >= 0;
        if (shared) {
            for (uint32_t k = _first[v]; k != kNone; k = _links[k].next)
                if (_links[k].normal == corner.normal && _links[k].texCoord == corner.texCoord) return k;
        }
        const auto index = static_cast<uint32_t>(part.vertexCount());
        const Vec3 p = position(corner.position);
        Vec3 n = faceNormal;
        if (shared) {
            const float* source = &_model.normals[3 * static_cast<size_t>(corner.normal)];
            n = Vec3(source[0], source[1], source[2]);
        }
        float u = 0.0f, t = 0.0f;
        if (corner.texCoord >= 0) {
            u = _model.texCoords[2 * static_cast<size_t>(corner.texCoord)];
            t = _model.texCoords[2 * static_cast<size_t>(corner.texCoord) + 1];
        }
        for (float value : {p.x, p.y, p.z, n.x, n.y, n.z, u, t}) part.vertices.push_back(value);
        part.box.updateMinMax(&p, 1);
        _links.push_back({corner.normal, corner.texCoord, shared ? _first[v] : kNone});
        if (shared) {
            if (_first[v] == kNone) _touched.push_back(corner.position);
            _first[v] = index;
        }
        return index;
    }

    static Vec3 normalOf(const Vec3& a, const Vec3& b, const Vec3& c) {
        const Vec3 n = (b - a).cross(c - a);
        const float length = n.length();
        return length > 0.0f && std::isfinite(length) ? n / length : Vec3(0.0f, 1.0f, 0.0f);
    }

    struct Link {
        int normal;
        int texCoord;
        uint32_t next;  // the part's previous vertex at the same position
    };
    const ObjParsedModel& _model;
    std::vector<uint32_t> _first;  // per position: the part's last vertex there
    std::vector<Link> _links;      // per vertex of the part
    std::vector<int> _touched;
};

// A quad along its shorter diagonal, a larger polygon as a fan.
template <class Emit>
void triangulate(const ObjCorner* face, size_t corners, const PartBuilder& builder, Emit emit) {
    if (corners == 4) {
        const float d02 = builder.position(face[0].position).distanceSquared(builder.position(face[2].position));
        const float d13 = builder.position(face[1].position).distanceSquared(builder.position(face[3].position));
        if (d02 <= d13) {
            emit(face[0], face[1], face[2]);
            emit(face[0], face[2], face[3]);
        } else {
            emit(face[0], face[1], face[3]);
            emit(face[1], face[2], face[3]);
        }
        return;
    }
    for (size_t i = 1; i + 1 < corners; ++i) emit(face[0], face[i], face[i + 1]);
}

// The faces of a shape grouped by material, the materials in the order the shape first
// uses them, each face's order kept: one pass however many materials the shape uses.
struct MaterialGroups {
    std::vector<int> materials;
    std::vector<size_t> triangles;  // per material
    std::vector<size_t> start;      // per material, into `faces`, and one past the last
    std::vector<size_t> faces;

    MaterialGroups(const ObjParsedModel& model, const ObjShape& shape) {
        std::vector<int> groupOf(model.materials.size() + 1, -1);  // by material + 1
        std::vector<int> faceGroup(shape.endFace - shape.firstFace);
        for (size_t f = shape.firstFace; f < shape.endFace; ++f) {
            const ObjFace& face = model.faces[f];
            int& group = groupOf[static_cast<size_t>(face.material + 1)];
            if (group < 0) {
                group = static_cast<int>(materials.size());
                materials.push_back(face.material);
                triangles.push_back(0);
            }
            faceGroup[f - shape.firstFace] = group;
            triangles[static_cast<size_t>(group)] += trianglesOf(face);
        }
        std::vector<size_t> counts(materials.size(), 0);
        for (int group : faceGroup) ++counts[static_cast<size_t>(group)];
        start.assign(materials.size() + 1, 0);
        for (size_t g = 0; g < materials.size(); ++g) start[g + 1] = start[g] + counts[g];
        std::vector<size_t> next(start.begin(), start.end() - 1);
        faces.resize(faceGroup.size());
        for (size_t f = 0; f < faceGroup.size(); ++f) faces[next[static_cast<size_t>(faceGroup[f])]++] = shape.firstFace + f;
    }
};

MeshFileData build(const ObjParsedModel& model, size_t maxTriangles) {
    requireFinite(model.positions, "position");
    requireFinite(model.normals, "normal");
    requireFinite(model.texCoords, "texture coordinate");
    checkCorners(model);
    size_t triangles = 0;
    for (const ObjFace& face : model.faces) triangles += trianglesOf(face);
    if (triangles == 0) refuse("no triangles");
    if (triangles > maxTriangles) refuse("more than " + std::to_string(maxTriangles) + " triangles");

    MeshFileData data;
    PartBuilder builder(model);
    for (const ObjShape& shape : model.shapes) {
        // One part per material, in the order the shape first uses them.
        const MaterialGroups groups(model, shape);
        for (size_t g = 0; g < groups.materials.size(); ++g) {
            MeshFilePart part;
            part.name = shape.name;
            const int id = groups.materials[g];
            if (id >= 0 && static_cast<size_t>(id) < model.materials.size()) {
                const ObjMaterial& material = model.materials[static_cast<size_t>(id)];
                part.diffuseColor = Vec3(colorChannel(material.diffuse.x), colorChannel(material.diffuse.y),
                                         colorChannel(material.diffuse.z));
                part.textureName = material.texture;
                part.materialLibrary = material.library;
            }
            builder.startPart(part, groups.triangles[g]);
            for (size_t k = groups.start[g]; k < groups.start[g + 1]; ++k) {
                const ObjFace& face = model.faces[groups.faces[k]];
                if (face.corners >= 3)
                    triangulate(&model.corners[face.firstCorner], face.corners, builder,
                                [&](const ObjCorner& a, const ObjCorner& b, const ObjCorner& c) {
                                    builder.addTriangle(part, a, b, c);
                                });
            }
            builder.finishPart();
            if (part.indices.empty()) continue;
            data.box.merge(part.box);
            data.parts.push_back(std::move(part));
        }
    }
    return data;
}

ZQWorkCount& libraryParseCount() {
    static ZQWorkCount parses;
    return parses;
}

}  // namespace

const ZQWorkCount& ObjMeshReader::libraryParses() { return libraryParseCount(); }

ObjMeshReader::Result ObjMeshReader::read(const char* text, size_t size, const MaterialLibraryReader& libraries,
                                          size_t maxTriangles) {
    Result result;
    try {
        if (!text || size == 0) refuse("the file is empty");
        const ObjTextCounts counts = scanObjText(text, size);
        refuseBeyondLimits(counts, maxTriangles);
        ObjParsedModel model;
        std::string why;
        libraryParseCount().add();
        if (!parseObjModel(text, size, counts, libraries, model, result.notes, why)) refuse(why);
        result.data = build(model, maxTriangles);
        result.ok = true;
    } catch (const Refusal& refusal) {
        result.why = refusal.why;
    } catch (const std::bad_alloc&) {
        result.why = "out of memory";
    }
    if (!result.ok) result.data = MeshFileData();
    return result;
}

}  // namespace cocos2d
