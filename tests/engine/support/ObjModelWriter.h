#pragma once

#include <string>
#include <vector>

namespace zqtest {

// Writes Wavefront OBJ models and their material libraries for tests, fuzz seeds,
// benchmarks and the sample game. Objects are added one after the other; `extra` lines go
// at the end as they are (for damaged files).
class ObjModelWriter {
public:
    struct Point {
        float x, y, z;
    };
    struct Material {
        std::string name;
        float r = 1.0f, g = 1.0f, b = 1.0f;
        std::string texture;  // "map_Kd", left out when empty
    };

    // An axis-aligned box from `low` to `high` as object `name`, drawn with `material`
    // (no "usemtl" line when empty): six quads facing out, each with its normal and a
    // texture coordinate from (0, 0) to (1, 1) across it.
    void addBox(const std::string& name, const std::string& material, Point low, Point high);
    // A square of `cells` x `cells` cells in the xz plane around the origin, `side` wide,
    // facing up: two triangles per cell, with normals and texture coordinates.
    void addGrid(const std::string& name, int cells, float side);

    // The model, naming `library` as its material library when it is not empty.
    std::string obj(const std::string& library = "") const;
    std::string mtl() const;
    // Writes the model at `objPath` and, when `library` is not empty, the material library
    // under that name beside it.
    bool write(const std::string& objPath, const std::string& library = "") const;

    std::vector<Material> materials;
    std::string extra;

private:
    std::string _body;
    int _positions = 0, _normals = 0, _texCoords = 0;
};

}  // namespace zqtest
