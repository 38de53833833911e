#include "engine/3d/ObjParsedModel.h"

#include <tiny_obj_loader.h>

#include <cstring>
#include <istream>
#include <limits>
#include <map>
#include <streambuf>
#include <utility>

namespace cocos2d {
namespace {

// Reads the caller's bytes in place.
class MemoryBuffer : public std::streambuf {
public:
    MemoryBuffer(const char* text, size_t size) {
        char* begin = const_cast<char*>(text);
        setg(begin, begin, begin + size);
    }
};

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

// Hands the library each material library the model names and keeps what it read: the
// materials, their names, and the library each came from (texture names are relative to
// it). Libraries are measured before the library reads them: a material costs it two
// kilobytes whatever its text, so their number is bounded, as is the number of libraries a
// model may name (each spelling of a name is another library to the library).
class LibraryReader : public tinyobj::MaterialReader {
public:
    LibraryReader(const ObjMeshReader::MaterialLibraryReader& read, std::vector<ObjMaterial>& materials,
                  std::vector<std::string>& notes)
        : _read(read), _materials(materials), _notes(notes) {}

    bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* names, std::string* warn, std::string* err) override {
        if (_libraries++ == ObjMeshReader::kMaxMaterialLibraries)
            _notes.push_back("more than " + std::to_string(ObjMeshReader::kMaxMaterialLibraries) +
                             " material libraries: the rest are passed over");
        if (_libraries > ObjMeshReader::kMaxMaterialLibraries) return false;
        std::string text;
        const std::string whyNot = _read ? _read(name, text) : "cannot be read";
        if (!whyNot.empty()) {
            _notes.push_back("the material library " + name + " " + whyNot);
            return false;
        }
        if (hasExponentBeyondInt(text.data(), text.size())) {
            _notes.push_back("the material library " + name + " holds a number out of range");
            return false;
        }
        if (materials->size() + countObjMaterials(text.data(), text.size()) > ObjMeshReader::kMaxMaterials) {
            _notes.push_back("the material library " + name + " takes the model beyond " +
                             std::to_string(ObjMeshReader::kMaxMaterials) + " materials");
            return false;
        }
        const size_t first = materials->size();
        MemoryBuffer buffer(text.data(), text.size());
        std::istream stream(&buffer);
        tinyobj::LoadMtl(names, materials, &stream, warn, err);
        for (size_t m = first; m < materials->size(); ++m) {
            const tinyobj::material_t& read = (*materials)[m];
            _materials.push_back({Vec3(read.diffuse[0], read.diffuse[1], read.diffuse[2]), read.diffuse_texname, name});
        }
        // The first library to define a name keeps it.
        for (const auto& [material, id] : *names)
            if (static_cast<size_t>(id) >= first) _ids.emplace(material, id);
        return true;
    }

    // The material a "usemtl" line names, -1 for none. The name is the line's first word.
    int idOf(const char* line) const {
        const size_t start = std::strspn(line, " \t");
        const auto found = _ids.find(std::string(line + start, std::strcspn(line + start, " \t\r")));
        return found == _ids.end() ? -1 : found->second;
    }

private:
    const ObjMeshReader::MaterialLibraryReader& _read;
    std::vector<ObjMaterial>& _materials;
    std::vector<std::string>& _notes;
    std::map<std::string, int> _ids;
    size_t _libraries = 0;
};

// A corner's number as the file gives it (from 1, or counting back from the last entry
// read so far when negative) made zero-based; 0, which names nothing, and numbers before
// the first entry become -2, which the reader refuses. A missing normal or texture
// coordinate reads as 0 too, and becomes -1 (none).
int zeroBased(int number, size_t read, bool optional) {
    if (number > 0) return number - 1;
    if (number == 0) return optional ? -1 : -2;
    const int64_t counted = static_cast<int64_t>(read) + number;
    return counted >= 0 ? static_cast<int>(counted) : optional && counted == -1 ? -1 : -2;
}

// Takes what the library reads, line by line, into the model.
class ModelBuilder {
public:
    ModelBuilder(ObjParsedModel& model, const LibraryReader& libraries) : _model(model), _libraries(libraries) {}

    tinyobj::callback_t callbacks() const {
        tinyobj::callback_t c;
        c.vertex_cb = [](void* self, tinyobj::real_t x, tinyobj::real_t y, tinyobj::real_t z, tinyobj::real_t) {
            static_cast<ModelBuilder*>(self)->_model.positions.insert(
                static_cast<ModelBuilder*>(self)->_model.positions.end(), {x, y, z});
        };
        c.normal_cb = [](void* self, tinyobj::real_t x, tinyobj::real_t y, tinyobj::real_t z) {
            static_cast<ModelBuilder*>(self)->_model.normals.insert(
                static_cast<ModelBuilder*>(self)->_model.normals.end(), {x, y, z});
        };
        c.texcoord_cb = [](void* self, tinyobj::real_t u, tinyobj::real_t v, tinyobj::real_t) {
            static_cast<ModelBuilder*>(self)->_model.texCoords.insert(
                static_cast<ModelBuilder*>(self)->_model.texCoords.end(), {u, v});
        };
        c.index_cb = [](void* self, tinyobj::index_t* corners, int count) {
            static_cast<ModelBuilder*>(self)->addFace(corners, count);
        };
        c.usemtl_cb = [](void* self, const char* name, int) {
            auto* builder = static_cast<ModelBuilder*>(self);
            builder->_material = builder->_libraries.idOf(name);
        };
        c.group_cb = [](void* self, const char** names, int count) {
            // Several group names make one, joined by spaces.
            std::string name;
            for (int i = 0; i < count; ++i) name += (i ? " " : "") + std::string(names[i]);
            static_cast<ModelBuilder*>(self)->startShape(std::move(name));
        };
        c.object_cb = [](void* self, const char* name) { static_cast<ModelBuilder*>(self)->startShape(name); };
        return c;
    }

    // Closes the faces since the last object or group line into a shape, when there are any.
    void startShape(std::string name) {
        if (_model.faces.size() > _shapeStart) _model.shapes.push_back({_name, _shapeStart, _model.faces.size()});
        _shapeStart = _model.faces.size();
        _name = std::move(name);
    }

private:
    void addFace(const tinyobj::index_t* corners, int count) {
        const size_t positions = _model.positions.size() / 3, normals = _model.normals.size() / 3,
                     texCoords = _model.texCoords.size() / 2;
        _model.faces.push_back({_model.corners.size(), static_cast<uint32_t>(count), _material});
        for (int i = 0; i < count; ++i)
            _model.corners.push_back({zeroBased(corners[i].vertex_index, positions, false),
                                      zeroBased(corners[i].normal_index, normals, true),
                                      zeroBased(corners[i].texcoord_index, texCoords, true)});
    }

    ObjParsedModel& _model;
    const LibraryReader& _libraries;
    std::string _name;
    size_t _shapeStart = 0;
    int _material = -1;
};

}  // namespace

bool parseObjModel(const char* text, size_t size, const ObjTextCounts& counts,
                   const ObjMeshReader::MaterialLibraryReader& libraries, ObjParsedModel& model,
                   std::vector<std::string>& notes, std::string& why) {
    if (hasExponentBeyondInt(text, size)) {
        why = "a number out of range";
        return false;
    }
    model.positions.reserve(3 * counts.positions);
    model.normals.reserve(3 * counts.normals);
    model.texCoords.reserve(2 * counts.texCoords);
    model.faces.reserve(counts.faces);
    model.corners.reserve(counts.corners);
    model.shapes.reserve(counts.parts);
    LibraryReader reader(libraries, model.materials, notes);
    ModelBuilder builder(model, reader);
    MemoryBuffer buffer(text, size);
    std::istream stream(&buffer);
    std::string warn, err;
    // Lines the model has no use for are passed over by this way of reading: vertex weights,
    // tags, lines, points and smoothing groups.
    tinyobj::LoadObjWithCallback(stream, builder.callbacks(), &builder, &reader, &warn, &err);
    builder.startShape({});
    return true;
}

}  // namespace cocos2d
