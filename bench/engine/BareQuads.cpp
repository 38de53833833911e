/*
 * Draws a list of turned, textured sprites with plain OpenGL. The constructor builds the program,
 * the buffers, a static index list and the atlas texture once, and leaves the program at 0 if
 * linking fails. draw then recomputes the vertices on the CPU, refills the vertex buffer and
 * issues one indexed call, so it may run only after a successful construction. Construction,
 * drawing and destruction all need the same GL context to be current.
 */
#include "BareQuads.h"

#include <cmath>
#include <cstddef>

namespace zqbench {

namespace {

const char* const kVertexShader = R"(#version 130
in vec3 position;
in vec4 color;
in vec2 uv;
uniform mat4 matrix;
out vec4 vColor;
out vec2 vUv;
void main() {
    gl_Position = matrix * vec4(position, 1.0);
    vColor = color;
    vUv = uv;
}
)";

const char* const kFragmentShader = R"(#version 130
in vec4 vColor;
in vec2 vUv;
uniform sampler2D image;
out vec4 outColor;
void main() { outColor = texture(image, vUv) * vColor; }
)";

// Returns 0 when linking fails. A shader that did not compile makes the link fail as well, so the
// single status check covers both.
GLuint linkProgram() {
    GLuint program = glCreateProgram();
    for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, kVertexShader}, {GL_FRAGMENT_SHADER, kFragmentShader}}) {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        // An attached shader is only marked for deletion here; GL frees it together with the
        // program.
        glDeleteShader(shader);
    }
    // Attribute locations take effect at link time, so they are bound before glLinkProgram. The
    // numbers must match the glVertexAttribPointer calls in the constructor.
    glBindAttribLocation(program, 0, "position");
    glBindAttribLocation(program, 1, "color");
    glBindAttribLocation(program, 2, "uv");
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace

// The sprite list is kept by reference, so it must outlive this object. It must not grow either:
// the vertex array and both buffers are sized here, at four vertices a sprite.
BareQuads::BareQuads(const std::vector<SpriteSetup>& sprites) : _sprites(sprites), _vertices(sprites.size() * 4) {
    _program = linkProgram();
    if (!_program) return;
    _matrixLocation = glGetUniformLocation(_program, "matrix");

    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));

    std::vector<GLuint> indices;
    indices.reserve(sprites.size() * 6);
    // Corners come in the order draw writes them: bottom left, bottom right, top left, top right.
    // The second sprite has base 4 and gets the triangles 4, 5, 6 and 6, 5, 7.
    for (GLuint base = 0; base < _vertices.size(); base += 4)
        for (GLuint corner : {0, 1, 2, 2, 1, 3}) indices.push_back(base + corner);
    glGenBuffers(1, &_ibo);
    // The vertex array object records this binding, so it must be bound at this point; draw then
    // gets the indices by binding _vao alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);

    const std::vector<uint8_t> pixels = atlasPixels();
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The default minifying filter expects mipmaps. None are uploaded, so without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// GL ignores the name 0 in these calls, so this also works after a failed link, when no buffer or
// texture was made.
BareQuads::~BareQuads() {
    glDeleteTextures(1, &_texture);
    glDeleteBuffers(1, &_ibo);
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
    glDeleteProgram(_program);
}

void BareQuads::draw(int frame) {
    constexpr float kHalf = kFrameSize / 2.0f, kRadians = 3.14159265f / 180.0f;
    constexpr float kUnit = static_cast<float>(kFrameSize) / kAtlasSize;
    Vertex* out = _vertices.data();
    for (const SpriteSetup& s : _sprites) {
        // The angle comes from the frame number, not from a running sum, so the same number gives
        // the same picture.
        const float turn = (s.rotation + static_cast<float>(frame) * kSpinDegreesPerFrame) * kRadians;
        const float c = std::cos(turn), n = std::sin(turn);
        // Texture rows are top first, so v = 0 is the frame's top edge.
        const float u0 = static_cast<float>(s.frame % kFramesPerRow) * kUnit;
        const float v0 = static_cast<float>(s.frame / kFramesPerRow) * kUnit;
        const float corners[4][4] = {{-kHalf, -kHalf, u0, v0 + kUnit},
                                     {kHalf, -kHalf, u0 + kUnit, v0 + kUnit},
                                     {-kHalf, kHalf, u0, v0},
                                     {kHalf, kHalf, u0 + kUnit, v0}};
        // With y pointing up, a turn of 90 degrees (c = 0, n = 1) takes the bottom right corner
        // (kHalf, -kHalf) to (-kHalf, -kHalf), the bottom left.
        for (const auto& k : corners)  // clockwise turn
            *out++ = {s.x + k[0] * c + k[1] * n, s.y - k[0] * n + k[1] * c, 0.0f, 255, 255, 255, 255, k[2], k[3]};
    }

    glViewport(0, 0, kWindowWidth, kWindowHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(_program);
    const float w = 2.0f / kWindowWidth, h = 2.0f / kWindowHeight;
    // Column by column, this maps window pixels to clip space: x = 0 gives -1, and x =
    // kWindowWidth gives 2 - 1 = 1.
    const float matrix[16] = {w, 0, 0, 0, 0, h, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    glUniformMatrix4fv(_matrixLocation, 1, GL_FALSE, matrix);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_vao);
    // The array buffer binding is not part of the vertex array object, so the upload needs it set
    // explicitly.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_sprites.size() * 6), GL_UNSIGNED_INT, nullptr);
}

}  // namespace zqbench
