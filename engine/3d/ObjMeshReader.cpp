#include "engine/3d/ObjMeshReader.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <istream>
#include <limits>
#include <map>
#include <new>
#include <streambuf>
#include <utility>

namespace cocos2d {
namespace {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

struct Refusal {
    std::string why;
};

[[noreturn]] void refuse(std::string why) { throw Refusal{std::move(why)}; }

// Reads the caller's bytes in place.
class MemoryBuffer : public std::streambuf {
public:
    MemoryBuffer(const char* text, size_t size) {
        char* begin = const_cast<char*>(text);
        setg(begin, begin, begin + size);
    }
};

// Vertex weights ("vw" lines, the library's own addition to the format) have no use in a
// model drawn here, and the library reads them unsafely: a joint number beyond the range of
// an int is converted to one unchecked, and a negative one refuses the whole file. Those
// lines become comments before the library reads the text; the text is copied only when it
// has one. A line is as the library reads it: it ends at a line feed or a carriage return,
// and its keyword may follow spaces and tabs. The search goes from one "w" to the next, a
// letter that the numbers and most keywords of a model never hold.
bool hideVertexWeights(const char* text, size_t size, std::string& copy) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const char* const end = text + size;
    for (const char* w = text; (w = static_cast<const char*>(std::memchr(w, 'w', static_cast<size_t>(end - w))));
         ++w) {
        if (w == text || w[-1] != 'v' || w + 1 == end || !blank(w[1])) continue;
        const char* start = w - 1;
        while (start > text && blank(start[-1])) --start;
        if (start > text && start[-1] != '\n' && start[-1] != '\r') continue;
        if (copy.empty()) copy.assign(text, size);
        copy[static_cast<size_t>(w - 1 - text)] = '#';
    }
    return !copy.empty();
}

// The library reads an exponent's digits into an int and checks for room before each digit,
// but one short: after 214748364 (and any zeros before it), a last digit of 8 or 9
// overflows it. No model has such an exponent; a text that does is not read. The search
// goes from one exponent mark to the next, which most models never write.
bool hasExponentBeyondInt(const char* text, size_t size) {
    static constexpr char kTop[] = "214748364";  // the int's largest value, less its last digit
    constexpr size_t kTopLength = sizeof kTop - 1;
    const char* const end = text + size;
    for (const char mark : {'e', 'E'}) {
        const char* at = text;
        while ((at = static_cast<const char*>(std::memchr(at, mark, static_cast<size_t>(end - at))))) {
            const char* digits = ++at;
            if (digits != end && (*digits == '+' || *digits == '-')) ++digits;
            while (digits != end && *digits == '0') ++digits;
            if (static_cast<size_t>(end - digits) > kTopLength && std::memcmp(digits, kTop, kTopLength) == 0 &&
                (digits[kTopLength] == '8' || digits[kTopLength] == '9'))
                return true;
        }
    }
    return false;
}

// Hands the library each material library the model names, and remembers which library
// each material came from (texture names are relative to it).
class LibraryReader : public tinyobj::MaterialReader {
public:
    LibraryReader(const ObjMeshReader::MaterialLibraryReader& read, std::vector<std::string>& notes)
        : _read(read), _notes(notes) {}

    bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* names, std::string* warn, std::string* err) override {
        std::string text;
        if (!_read || !_read(name, text)) {
            _notes.push_back("the material library " + name + " cannot be read");
            return false;
        }
        if (hasExponentBeyondInt(text.data(), text.size())) {
            _notes.push_back("the material library " + name + " holds a number out of range");
            return false;
        }
        MemoryBuffer buffer(text.data(), text.size());
        std::istream stream(&buffer);
        tinyobj::LoadMtl(names, materials, &stream, warn, err);
        libraryOf.resize(materials->size(), name);
        return true;
    }

    std::vector<std::string> libraryOf;

private:
    const ObjMeshReader::MaterialLibraryReader& _read;
    std::vector<std::string>& _notes;
};

void requireFinite(const std::vector<tinyobj::real_t>& numbers, const char* what) {
    for (tinyobj::real_t n : numbers)
        if (!std::isfinite(n)) refuse(std::string("a ") + what + " that is not a finite number");
}

float colorChannel(tinyobj::real_t value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f; }

class PartBuilder {
public:
    explicit PartBuilder(const tinyobj::attrib_t& attrib)
        : _attrib(attrib), _first(attrib.vertices.size() / 3, kNone) {}

    // Appends one triangle of the face's corners a, b, c.
    void addTriangle(MeshFilePart& part, const tinyobj::index_t& a, const tinyobj::index_t& b,
                     const tinyobj::index_t& c) {
        const tinyobj::index_t corners[3] = {a, b, c};
        Vec3 faceNormal;
        bool haveFaceNormal = false;
        for (const tinyobj::index_t& corner : corners) {
            if (corner.normal_index < 0 && !haveFaceNormal) {
                faceNormal = normalOf(position(a.vertex_index), position(b.vertex_index), position(c.vertex_index));
                haveFaceNormal = true;
            }
            part.indices.push_back(vertexFor(part, corner, faceNormal));
        }
    }

    // Forgets the shared corners of the part just built.
    void finishPart() {
        for (int v : _touched) _first[static_cast<size_t>(v)] = kNone;
        _touched.clear();
        _links.clear();
    }

    Vec3 position(int v) const {
        const tinyobj::real_t* p = &_attrib.vertices[3 * static_cast<size_t>(v)];
        return {p[0], p[1], p[2]};
    }

private:
    // A vertex that an earlier corner of the part with the same position, normal and
    // texture coordinate made, or a new one. Corners without a normal take their face's and
    // are never shared.
    uint32_t vertexFor(MeshFilePart& part, const tinyobj::index_t& corner, const Vec3& faceNormal) {
        const size_t v = static_cast<size_t>(corner.vertex_index);
        const bool shared = corner.normal_index >= 0;
        if (shared) {
            for (uint32_t k = _first[v]; k != kNone; k = _links[k].next)
                if (_links[k].normal == corner.normal_index && _links[k].texCoord == corner.texcoord_index) return k;
        }
        const auto index = static_cast<uint32_t>(part.vertexCount());
        const Vec3 p = position(corner.vertex_index);
        Vec3 n = faceNormal;
        if (shared) {
            const tinyobj::real_t* source = &_attrib.normals[3 * static_cast<size_t>(corner.normal_index)];
            n = Vec3(source[0], source[1], source[2]);
        }
        float u = 0.0f, t = 0.0f;
        if (corner.texcoord_index >= 0) {
            u = _attrib.texcoords[2 * static_cast<size_t>(corner.texcoord_index)];
            t = _attrib.texcoords[2 * static_cast<size_t>(corner.texcoord_index) + 1];
        }
        part.vertices.insert(part.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, u, t});
        part.box.updateMinMax(&p, 1);
        _links.push_back({corner.normal_index, corner.texcoord_index, shared ? _first[v] : kNone});
        if (shared) {
            if (_first[v] == kNone) _touched.push_back(corner.vertex_index);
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
    const tinyobj::attrib_t& _attrib;
    std::vector<uint32_t> _first;  // per position: the part's last vertex there
    std::vector<Link> _links;      // per vertex of the part
    std::vector<int> _touched;
};

// Every corner names an existing position, and a normal and texture coordinate when it
// names one at all; the corner counts of the faces add up to the corners.
void checkShape(const tinyobj::shape_t& shape, const tinyobj::attrib_t& attrib) {
    const auto positions = static_cast<int64_t>(attrib.vertices.size() / 3);
    const auto normals = static_cast<int64_t>(attrib.normals.size() / 3);
    const auto texCoords = static_cast<int64_t>(attrib.texcoords.size() / 2);
    for (const tinyobj::index_t& corner : shape.mesh.indices) {
        if (corner.vertex_index < 0 || corner.vertex_index >= positions) refuse("a face names no position");
        if (corner.normal_index < -1 || corner.normal_index >= normals) refuse("a face names no normal");
        if (corner.texcoord_index < -1 || corner.texcoord_index >= texCoords)
            refuse("a face names no texture coordinate");
    }
    size_t corners = 0;
    for (unsigned char count : shape.mesh.num_face_vertices) corners += count;
    // The library keeps a face's corner count in a byte.
    if (corners != shape.mesh.indices.size()) refuse("a face of more than 255 corners");
    if (shape.mesh.material_ids.size() != shape.mesh.num_face_vertices.size()) refuse("faces without their materials");
}

// A quad along its shorter diagonal, a larger polygon as a fan.
template <class Emit>
void triangulate(const tinyobj::index_t* face, size_t corners, const PartBuilder& builder, Emit emit) {
    if (corners == 4) {
        const float d02 =
            builder.position(face[0].vertex_index).distanceSquared(builder.position(face[2].vertex_index));
        const float d13 =
            builder.position(face[1].vertex_index).distanceSquared(builder.position(face[3].vertex_index));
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

MeshFileData build(const tinyobj::attrib_t& attrib, const std::vector<tinyobj::shape_t>& shapes,
                   const std::vector<tinyobj::material_t>& materials, const std::vector<std::string>& libraryOf,
                   size_t maxTriangles) {
    requireFinite(attrib.vertices, "position");
    requireFinite(attrib.normals, "normal");
    requireFinite(attrib.texcoords, "texture coordinate");
    size_t triangles = 0;
    for (const tinyobj::shape_t& shape : shapes) {
        checkShape(shape, attrib);
        for (unsigned char count : shape.mesh.num_face_vertices) triangles += count >= 3 ? count - 2u : 0u;
    }
    if (triangles == 0) refuse("no triangles");
    if (triangles > maxTriangles) refuse("more than " + std::to_string(maxTriangles) + " triangles");

    MeshFileData data;
    PartBuilder builder(attrib);
    for (const tinyobj::shape_t& shape : shapes) {
        const tinyobj::mesh_t& mesh = shape.mesh;
        // One part per material, in the order the shape first uses them.
        std::vector<int> used;
        for (int id : mesh.material_ids)
            if (std::find(used.begin(), used.end(), id) == used.end()) used.push_back(id);
        for (int id : used) {
            MeshFilePart part;
            part.name = shape.name;
            if (id >= 0 && static_cast<size_t>(id) < materials.size()) {
                const tinyobj::material_t& material = materials[static_cast<size_t>(id)];
                part.diffuseColor = Vec3(colorChannel(material.diffuse[0]), colorChannel(material.diffuse[1]),
                                         colorChannel(material.diffuse[2]));
                part.textureName = material.diffuse_texname;
                if (static_cast<size_t>(id) < libraryOf.size())
                    part.materialLibrary = libraryOf[static_cast<size_t>(id)];
            }
            size_t triangles = 0;
            for (size_t f = 0; f < mesh.num_face_vertices.size(); ++f)
                if (mesh.material_ids[f] == id && mesh.num_face_vertices[f] >= 3)
                    triangles += mesh.num_face_vertices[f] - 2u;
            part.indices.reserve(3 * triangles);
            size_t offset = 0;
            for (size_t f = 0; f < mesh.num_face_vertices.size(); ++f) {
                const size_t corners = mesh.num_face_vertices[f];
                if (mesh.material_ids[f] == id && corners >= 3)
                    triangulate(&mesh.indices[offset], corners, builder,
                                [&](const tinyobj::index_t& a, const tinyobj::index_t& b, const tinyobj::index_t& c) {
                                    builder.addTriangle(part, a, b, c);
                                });
                offset += corners;
            }
            builder.finishPart();
            if (part.indices.empty()) continue;
            data.box.merge(part.box);
            data.parts.push_back(std::move(part));
        }
    }
    return data;
}

}  // namespace

ObjMeshReader::Result ObjMeshReader::read(const char* text, size_t size, const MaterialLibraryReader& libraries,
                                          size_t maxTriangles) {
    Result result;
    try {
        if (!text || size == 0) refuse("the file is empty");
        if (hasExponentBeyondInt(text, size)) refuse("a number out of range");
        std::string withoutWeights;
        if (hideVertexWeights(text, size, withoutWeights)) text = withoutWeights.data();
        MemoryBuffer buffer(text, size);
        std::istream stream(&buffer);
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warn, err;
        LibraryReader reader(libraries, result.notes);
        // Polygons are cut here: the library's own cutting grows with the square of a
        // polygon's corners.
        if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &stream, &reader, false, false)) {
            const std::string line = err.substr(0, err.find('\n'));
            refuse(line.empty() ? "not an OBJ model" : line);
        }
        result.data = build(attrib, shapes, materials, reader.libraryOf, maxTriangles);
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
