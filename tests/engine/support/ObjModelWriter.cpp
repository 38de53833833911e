/*
 * Builds OBJ text in memory: each added object appends its vertices and faces to one body, and the
 * model and library texts are put together when asked for. OBJ numbers positions, texture
 * coordinates and normals from 1 through the whole file, so three running counts carry on from
 * object to object. They must grow by exactly what is appended, or the faces of later objects
 * would point at the wrong vertices.
 */
#include "tests/engine/support/ObjModelWriter.h"

#include <cstdio>
#include <fstream>
#include <utility>

namespace zqtest {
namespace {

// %g keeps six significant digits and drops trailing zeros: 0.5f comes out as "0.5", 1.0f as "1".
std::string numbers(const char* tag, float a, float b) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %g %g\n", tag, static_cast<double>(a), static_cast<double>(b));
    return line;
}

std::string numbers(const char* tag, float a, float b, float c) {
    char line[128];
    std::snprintf(line, sizeof line, "%s %g %g %g\n", tag, static_cast<double>(a), static_cast<double>(b),
                  static_cast<double>(c));
    return line;
}

std::string corner(int position, int texCoord, int normal) {
    return " " + std::to_string(position) + "/" + std::to_string(texCoord) + "/" + std::to_string(normal);
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

void ObjModelWriter::addBox(const std::string& name, const std::string& material, Point low, Point high) {
    _body += "o " + name + "\n";
    // A usemtl holds until the next one, so a box with no material keeps what an earlier object
    // chose.
    if (!material.empty()) _body += "usemtl " + material + "\n";
    const float lowAt[3] = {low.x, low.y, low.z}, highAt[3] = {high.x, high.y, high.z};
    // The six faces share these four texture coordinates, while each face writes its own corners:
    // a box adds 4 texture coordinates, 6 normals and 24 positions.
    const int firstTexCoord = _texCoords + 1;
    for (const auto& [u, v] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{1, 1}, std::pair{0, 1}})
        _body += numbers("vt", static_cast<float>(u), static_cast<float>(v));
    _texCoords += 4;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign : {1, -1}) {
            // u x v points out of the face, so the corners run counter-clockwise seen
            // from outside.
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            // For axis 0, u is y and v is z, and y x z gives +x; swapped, z x y gives -x for the
            // low face.
            if (sign < 0) std::swap(u, v);
            float normal[3] = {0, 0, 0};
            normal[axis] = static_cast<float>(sign);
            _body += numbers("vn", normal[0], normal[1], normal[2]);
            ++_normals;
            const int firstPosition = _positions + 1;
            for (const auto& [du, dv] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{1, 1}, std::pair{0, 1}}) {
                float p[3];
                p[axis] = sign > 0 ? highAt[axis] : lowAt[axis];
                p[u] = du ? highAt[u] : lowAt[u];
                p[v] = dv ? highAt[v] : lowAt[v];
                _body += numbers("v", p[0], p[1], p[2]);
            }
            _positions += 4;
            _body += "f";
            for (int k = 0; k < 4; ++k) _body += corner(firstPosition + k, firstTexCoord + k, _normals);
            _body += "\n";
        }
    }
}

void ObjModelWriter::addGrid(const std::string& name, int cells, float side) {
    _body += "o " + name + "\n";
    const int first = _positions + 1, firstTexCoord = _texCoords + 1;
    const int row = cells + 1;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(cells);
            const float v = static_cast<float>(z) / static_cast<float>(cells);
            // Row z = 0 lies at +side / 2 and later rows go towards -z, so a, b, c below run
            // counter-clockwise seen from above. With 2 cells and side 4, x takes -2, 0 and 2.
            _body += numbers("v", (u - 0.5f) * side, 0.0f, (0.5f - v) * side);
            _body += numbers("vt", u, v);
        }
    _positions += row * row;
    _texCoords += row * row;
    _body += numbers("vn", 0.0f, 1.0f, 0.0f);
    ++_normals;
    const auto triangle = [&](int a, int b, int c) {
        _body += "f" + corner(first + a, firstTexCoord + a, _normals) + corner(first + b, firstTexCoord + b, _normals) +
                 corner(first + c, firstTexCoord + c, _normals) + "\n";
    };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // Offsets from the grid's first vertex. With 2 cells a row holds 3 vertices, so cell
            // (1, 1) has a = 4, b = 5, c = 8, d = 7.
            const int a = z * row + x, b = a + 1, c = a + row + 1, d = a + row;
            triangle(a, b, c);
            triangle(a, c, d);
        }
}

std::string ObjModelWriter::obj(const std::string& library) const {
    return (library.empty() ? std::string() : "mtllib " + library + "\n") + _body + extra;
}

std::string ObjModelWriter::mtl() const {
    std::string text;
    for (const Material& m : materials) {
        text += "newmtl " + m.name + "\n" + numbers("Kd", m.r, m.g, m.b);
        if (!m.texture.empty()) text += "map_Kd " + m.texture + "\n";
    }
    return text;
}

bool ObjModelWriter::write(const std::string& objPath, const std::string& library) const {
    if (!writeText(objPath, obj(library))) return false;
    if (library.empty()) return true;
    const size_t slash = objPath.find_last_of('/');
    // The slash is kept: "a/b.obj" gives "a/". A bare file name gives an empty folder, which puts
    // the library in the working directory.
    const std::string folder = slash == std::string::npos ? std::string() : objPath.substr(0, slash + 1);
    return writeText(folder + library, mtl());
}

}  // namespace zqtest
