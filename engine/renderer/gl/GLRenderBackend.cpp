#include "engine/renderer/gl/GLRenderBackend.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>

#include "common/ZQLog.h"

namespace cocos2d {

namespace {

// Attribute locations, bound before linking.
enum : GLuint { kPosition = 0, kColor = 1, kTexCoord = 2 };

const char* const kVertexShader = R"(#version 130
in vec3 a_position;
in vec4 a_color;
in vec2 a_texCoord;
uniform mat4 u_viewProjection;
out vec4 v_color;
out vec2 v_texCoord;
void main() {
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const kFragmentShader = R"(#version 130
in vec4 v_color;
in vec2 v_texCoord;
uniform sampler2D u_texture;
out vec4 fragColor;
void main() {
    fragColor = texture(u_texture, v_texCoord) * v_color;
}
)";

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof(info) - 1, nullptr, info);
        zqLog("[GLRenderBackend] shader does not compile: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLRenderBackend::GLRenderBackend() {
    if (!buildProgram()) return;
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kTexCoord);
    pointAttributesAt(0);

    // Corners in the order bl, br, tl, tr: two triangles per quad.
    std::vector<GLushort> indices(kMaxQuadsPerDraw * 6);
    for (size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        const GLushort base = static_cast<GLushort>(q * 4);
        const GLushort pattern[6] = {base, static_cast<GLushort>(base + 1), static_cast<GLushort>(base + 2),
                                     static_cast<GLushort>(base + 2), static_cast<GLushort>(base + 1),
                                     static_cast<GLushort>(base + 3)};
        std::copy(pattern, pattern + 6, indices.begin() + static_cast<long>(q * 6));
    }
    glGenBuffers(1, &_ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);

    // Untextured quads sample plain white.
    const uint8_t white[4] = {255, 255, 255, 255};
    _whiteTexture = createTexture(1, 1, white);
}

void GLRenderBackend::pointAttributesAt(size_t firstQuad) {
    const GLsizei stride = sizeof(V3F_C4B_T2F);
    const size_t base = firstQuad * sizeof(V3F_C4B_T2F_Quad);
    auto at = [base](size_t member) { return reinterpret_cast<const void*>(base + member); };
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(V3F_C4B_T2F, vertices)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(V3F_C4B_T2F, colors)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(V3F_C4B_T2F, texCoords)));
    _attributeBase = firstQuad;
}

GLRenderBackend::~GLRenderBackend() {
    if (!_contextAlive) return;
    if (_whiteTexture) glDeleteTextures(1, &_whiteTexture);
    if (_ibo) glDeleteBuffers(1, &_ibo);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_program) glDeleteProgram(_program);
}

bool GLRenderBackend::buildProgram() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return false;
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kColor, "a_color");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glBindFragDataLocation(program, 0, "fragColor");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(program, sizeof(info) - 1, nullptr, info);
        zqLog("[GLRenderBackend] shader program does not link: %s", info);
        glDeleteProgram(program);
        return false;
    }
    _program = program;
    _viewProjectionLocation = glGetUniformLocation(program, "u_viewProjection");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    return true;
}

RenderBackend::TextureHandle GLRenderBackend::createTexture(int width, int height, const uint8_t* rgba) {
    if (!_contextAlive) return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    bindForSetup(texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void GLRenderBackend::deleteTexture(TextureHandle texture) {
    if (!_contextAlive || !texture) return;
    glDeleteTextures(1, &texture);
    if (_boundTexture == texture) _boundTexture = kUnknown;  // GL bound 0 in its place
}

void GLRenderBackend::setTextureParameters(TextureHandle texture, const TexParams& params) {
    if (!_contextAlive || !texture) return;
    bindForSetup(texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(params.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(params.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(params.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(params.wrapT));
}

bool GLRenderBackend::generateMipmap(TextureHandle texture) {
    if (!_contextAlive || !texture) return false;
    bindForSetup(texture);
    glGenerateMipmap(GL_TEXTURE_2D);
    return true;
}

void GLRenderBackend::beginFrame(const Rect& viewport, const Color4F& clearColor) {
    if (!_contextAlive) return;
    _pipelineBound = false;
    _boundTexture = kUnknown;
    _blend = {kUnknown, kUnknown};
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    // The whole drawable, bars included. Colour only: drawing runs with the depth test off
    // and reads no depth, and clearing a buffer nobody reads costs a full-screen write a
    // frame (about a millisecond in Mesa's software renderer). Drawing that tests depth
    // must clear it first.
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(static_cast<GLint>(viewport.origin.x), static_cast<GLint>(viewport.origin.y),
               static_cast<GLsizei>(viewport.size.width), static_cast<GLsizei>(viewport.size.height));
}

void GLRenderBackend::setViewProjection(const Mat4& viewProjection) {
    _viewProjection = viewProjection;
    _viewProjectionSent = false;
}

void GLRenderBackend::bindPipeline() {
    if (!_pipelineBound) {
        glUseProgram(_program);
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glActiveTexture(GL_TEXTURE0);
        _pipelineBound = true;
    }
    if (!_viewProjectionSent) {
        glUniformMatrix4fv(_viewProjectionLocation, 1, GL_FALSE, _viewProjection.m);
        _viewProjectionSent = true;
    }
}

void GLRenderBackend::bindForSetup(uint32_t texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    _boundTexture = kUnknown;  // on whichever texture unit is active
}

void GLRenderBackend::bindTexture(uint32_t texture) {
    if (texture == _boundTexture) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    _boundTexture = texture;
}

void GLRenderBackend::setBlend(const BlendFunc& blend) {
    if (blend == _blend) return;
    if (blend == BlendFunc::DISABLE) {
        glDisable(GL_BLEND);
    } else {
        if (_blend == BlendFunc::DISABLE || _blend.src == kUnknown) glEnable(GL_BLEND);
        glBlendFunc(blend.src, blend.dst);
    }
    _blend = blend;
}

void GLRenderBackend::beginDepthTested() {
    if (!usable()) return;
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
}

void GLRenderBackend::endDepthTested() {
    if (!usable()) return;
    glDisable(GL_DEPTH_TEST);
}

void GLRenderBackend::setQuads(const V3F_C4B_T2F_Quad* quads, size_t count) {
    if (!usable() || count == 0) return;
    bindPipeline();
    // Fresh storage of just the size needed: the driver need not wait for draws that still
    // read the previous contents, and nothing beyond the quads drawn is sent.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(V3F_C4B_T2F_Quad)), quads, GL_STREAM_DRAW);
}

void GLRenderBackend::drawQuads(TextureHandle texture, const BlendFunc& blend, size_t first, size_t count) {
    if (!usable() || count == 0) return;
    bindPipeline();
    bindTexture(texture ? texture : _whiteTexture);
    setBlend(blend);
    for (size_t done = 0; done < count; done += kMaxQuadsPerDraw) {
        const size_t start = first + done, n = std::min(kMaxQuadsPerDraw, count - done);
        // 16-bit indices reach kMaxQuadsPerDraw quads from where the attributes point: point
        // them further only for quads beyond that.
        const size_t base = start + n <= kMaxQuadsPerDraw ? 0 : start;
        if (base != _attributeBase) pointAttributesAt(base);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>((start - base) * 6 * sizeof(GLushort)));
    }
}

}  // namespace cocos2d
