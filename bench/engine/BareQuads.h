#pragma once

#include <GL/glew.h>

#include <vector>

#include "SpriteScene.h"

namespace zqbench {

// The floor of a drawn frame: the least GL that puts the scene's sprites on screen. Each
// frame it turns every sprite, writes the four corners of every quad into one array, uploads
// it, and draws it with one call from a static index buffer, in the current context.
class BareQuads {
public:
    explicit BareQuads(const std::vector<SpriteSetup>& sprites);
    ~BareQuads();
    BareQuads(const BareQuads&) = delete;
    BareQuads& operator=(const BareQuads&) = delete;

    bool ready() const { return _program != 0; }
    // Draws frame number `frame` into the back buffer; the caller shows it.
    void draw(int frame);

private:
    struct Vertex {
        float x, y, z;
        uint8_t r, g, b, a;
        float u, v;
    };

    const std::vector<SpriteSetup>& _sprites;
    std::vector<Vertex> _vertices;
    GLuint _program = 0, _vao = 0, _vbo = 0, _ibo = 0, _texture = 0;
    GLint _matrixLocation = -1;
};

}  // namespace zqbench
