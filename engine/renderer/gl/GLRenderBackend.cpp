/*
 * Carries out drawing in OpenGL: quads, streamed vertices and meshes, with the textures, buffers,
 * programs and framebuffers they need. Quads, streams and meshes each have a vertex array, so the
 * attribute setup of one does not disturb another. Program, vertex array, array buffer, texture
 * and blend changes go through cached values that skip repeated GL calls, so code that changes
 * these directly must update the cache or call invalidateState. Quads are loaded with setQuads and
 * then drawn in ranges by drawQuads, while render targets nest on a stack between beginTarget and
 * endTarget.
 */
#include "engine/renderer/gl/GLRenderBackend.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>
#include <string>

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

// Texel times vertex colour: with the white texture bound, the quad shows its plain vertex colour.
const char* const kFragmentShader = R"(#version 130
in vec4 v_color;
in vec2 v_texCoord;
uniform sampler2D u_texture;
out vec4 fragColor;
void main() {
    fragColor = texture(u_texture, v_texCoord) * v_color;
}
)";

// Returns 0 on failure, with the shader deleted and the compiler's message in log if one is given;
// log is left untouched on success. The source must end in a zero byte, since no length is passed.
GLuint compile(GLenum type, const char* source, std::string* log) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof(info) - 1, nullptr, info);
        if (log) *log = info;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Needs a current context and GL's function pointers already filled. If the program cannot be
// built, the constructor stops there and the vertex arrays, buffers and white texture stay unmade.
GLRenderBackend::GLRenderBackend() {
    invalidateState();
    GLint maxTextureSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSide);
    // Stays 0 if the query gives nothing; Texture2D::upload takes 0 as no known limit.
    _maxTextureSide = std::max(0, static_cast<int>(maxTextureSide));
    if (!buildProgram()) return;
    glGenVertexArrays(1, &_vao);
    bindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    bindArrayBuffer(_vbo);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kTexCoord);
    pointAttributesAt(0);

    // Corners in the order bl, br, tl, tr: two triangles per quad.
    std::vector<GLushort> indices(kMaxQuadsPerDraw * 6);
    // Quad 0 gets 0, 1, 2, 2, 1, 3 and quad 1 gets 4, 5, 6, 6, 5, 7. An index must fit 16 bits, so
    // kMaxQuadsPerDraw may not exceed 16384, whose last corner is 65535.
    for (size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        const GLushort base = static_cast<GLushort>(q * 4);
        const GLushort pattern[6] = {base, static_cast<GLushort>(base + 1), static_cast<GLushort>(base + 2),
                                     static_cast<GLushort>(base + 2), static_cast<GLushort>(base + 1),
                                     static_cast<GLushort>(base + 3)};
        std::copy(pattern, pattern + 6, indices.begin() + static_cast<long>(q * 6));
    }
    glGenBuffers(1, &_ibo);
    // The element buffer binding is stored in the bound vertex array, so _vao must still be bound
    // here; drawQuads relies on it and does not bind the indices again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);

    glGenVertexArrays(1, &_meshVao);
    glGenVertexArrays(1, &_streamVao);
    glGenBuffers(1, &_streamVbo);
    // A program that reads a vertex colour the streamed vertices do not carry sees white.
    glVertexAttrib4f(kColor, 1.0f, 1.0f, 1.0f, 1.0f);

    // Untextured quads and texture 0 sample plain white.
    const uint8_t white[4] = {255, 255, 255, 255};
    _whiteTexture = createTexture(1, 1, white);
}

// Moves the point that index 0 refers to: vertex 0 becomes the first corner of firstQuad. GL
// records the bound array buffer along with each pointer, so _vao and _vbo must be bound at the
// call. Colour bytes are normalised, 255 reading as 1.0 in the shader.
void GLRenderBackend::pointAttributesAt(size_t firstQuad) {
    const GLsizei stride = sizeof(V3F_C4B_T2F);
    const size_t base = firstQuad * sizeof(V3F_C4B_T2F_Quad);
    auto at = [base](size_t member) { return reinterpret_cast<const void*>(base + member); };
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(V3F_C4B_T2F, vertices)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(V3F_C4B_T2F, colors)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(V3F_C4B_T2F, texCoords)));
    _attributeBase = firstQuad;
}

// Once the context is gone its objects are gone with it, and no GL call may be made. Names still 0
// were never created, as after a failed program build.
GLRenderBackend::~GLRenderBackend() {
    if (!_contextAlive) return;
    if (_whiteTexture) glDeleteTextures(1, &_whiteTexture);
    if (_streamVbo) glDeleteBuffers(1, &_streamVbo);
    if (_meshVao) glDeleteVertexArrays(1, &_meshVao);
    if (_streamVao) glDeleteVertexArrays(1, &_streamVao);
    if (_ibo) glDeleteBuffers(1, &_ibo);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_program) glDeleteProgram(_program);
}

bool GLRenderBackend::buildProgram() {
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, &log);
    // The fragment shader is only tried once the vertex shader compiled, so log holds the message
    // of the one that failed and only vs can need deleting.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, kFragmentShader, &log) : 0;
    if (!vs || !fs) {
        zqLog("[GLRenderBackend] shader does not compile: %s", log.c_str());
        if (vs) glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations take effect at linking, so they are bound before it; they must match the ones
    // pointAttributesAt fills.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kColor, "a_color");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glBindFragDataLocation(program, 0, "fragColor");
    glLinkProgram(program);
    // Attached shaders are only marked here and go away with the program.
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
    // glUniform calls act on the program in use, so it is made current first. The sampler reads
    // unit 0, where drawQuads binds its texture.
    useProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    return true;
}

// ---- textures ----

RenderBackend::TextureHandle GLRenderBackend::createTexture(int width, int height, const uint8_t* rgba) {
    if (!_contextAlive) return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    bindForSetup(texture);
    // Rows are tightly packed; GL's default alignment of 4 is replaced so that the row length is
    // taken as given. A null rgba reserves storage with undefined contents.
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
    // The driver may hand the same name out again. A stale entry would make bindOnUnit take the
    // new texture for bound and skip the call.
    for (uint32_t& bound : _boundTextures)
        if (bound == texture) bound = kUnknown;  // GL bound 0 in its place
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

// ---- cached state ----

void GLRenderBackend::invalidateState() {
    // kUnknown matches no real name, so the next use of each cached value reaches GL. The matrix
    // flag is not reset, since a uniform's value stays with its program.
    _currentProgram = kUnknown;
    _boundVao = kUnknown;
    _boundArrayBuffer = kUnknown;
    _activeUnit = kUnknown;
    for (uint32_t& bound : _boundTextures) bound = kUnknown;
    _blend = {kUnknown, kUnknown};
}

void GLRenderBackend::useProgram(ProgramHandle program) {
    if (!_contextAlive || program == _currentProgram) return;
    glUseProgram(program);
    _currentProgram = program;
}

void GLRenderBackend::bindVertexArray(uint32_t vao) {
    if (vao == _boundVao) return;
    glBindVertexArray(vao);
    _boundVao = vao;
}

// Covers GL_ARRAY_BUFFER only, which is context state; the element buffer binding changes with the
// vertex array and is not cached.
void GLRenderBackend::bindArrayBuffer(uint32_t buffer) {
    if (buffer == _boundArrayBuffer) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    _boundArrayBuffer = buffer;
}

void GLRenderBackend::activateUnit(unsigned unit) {
    if (unit == _activeUnit) return;
    glActiveTexture(GL_TEXTURE0 + unit);
    _activeUnit = unit;
}

// Units from kTextureUnits up are not tracked, so a bind there always reaches GL.
void GLRenderBackend::bindOnUnit(unsigned unit, uint32_t texture) {
    if (unit < kTextureUnits && _boundTextures[unit] == texture) return;
    activateUnit(unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (unit < kTextureUnits) _boundTextures[unit] = texture;
}

// Binds on unit 0 without asking the cache, then records it. Creating or changing a texture
// therefore replaces what unit 0 held: a custom command has to bind its own texture after such
// calls, not before.
void GLRenderBackend::bindForSetup(uint32_t texture) {
    activateUnit(0);
    glBindTexture(GL_TEXTURE_2D, texture);
    _boundTextures[0] = texture;
}

void GLRenderBackend::bindTexture(unsigned unit, TextureHandle texture) {
    if (!usable()) return;
    bindOnUnit(unit, texture ? texture : _whiteTexture);
}

void GLRenderBackend::setBlend(const BlendFunc& blend) {
    if (!_contextAlive || blend == _blend) return;
    // DISABLE, source times one plus destination times zero, equals no blending, so blending is
    // switched off instead. Going from ALPHA_NON_PREMULTIPLIED to ADDITIVE only changes the
    // factors; coming from DISABLE or an unknown state also enables blending.
    if (blend == BlendFunc::DISABLE) {
        glDisable(GL_BLEND);
    } else {
        if (_blend == BlendFunc::DISABLE || _blend.src == kUnknown) glEnable(GL_BLEND);
        glBlendFunc(blend.src, blend.dst);
    }
    _blend = blend;
}

// ---- frames and quads ----

void GLRenderBackend::beginFrame(const Rect& viewport, const Color4F& clearColor) {
    if (!_contextAlive) return;
    // GL calls made elsewhere since the last frame may have changed bindings, so every cached
    // value is forgotten.
    invalidateState();
    _targets.clear();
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

// Only stores the matrix; bindQuadPipeline sends it when the built-in program next draws. Other
// programs get their matrix through setUniform.
void GLRenderBackend::setViewProjection(const Mat4& viewProjection) {
    _viewProjection = viewProjection;
    _viewProjectionSent = false;
}

void GLRenderBackend::bindQuadPipeline(ProgramHandle program) {
    useProgram(program ? program : _program);
    // The uniform belongs to the built-in program and survives switching to others, so one upload
    // per setViewProjection is enough.
    if (!program && !_viewProjectionSent) {
        glUniformMatrix4fv(_viewProjectionLocation, 1, GL_FALSE, _viewProjection.m);
        _viewProjectionSent = true;
    }
    bindVertexArray(_vao);
    bindArrayBuffer(_vbo);
}

void GLRenderBackend::beginDepthTested() {
    if (!usable()) return;
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a later quad at the same depth cover an earlier one, so quads in one
    // plane keep their drawing order.
    glDepthFunc(GL_LEQUAL);
}

void GLRenderBackend::endDepthTested() {
    if (!usable()) return;
    glDisable(GL_DEPTH_TEST);
}

// The quads stay loaded until the next call with a nonzero count. The attribute pointers remain
// valid, as they refer to the buffer's name and not to its storage.
void GLRenderBackend::setQuads(const V3F_C4B_T2F_Quad* quads, size_t count) {
    if (!usable() || count == 0) return;
    bindVertexArray(_vao);
    bindArrayBuffer(_vbo);
    // Fresh storage of just the size needed: the driver need not wait for draws that still
    // read the previous contents, and nothing beyond the quads drawn is sent.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(V3F_C4B_T2F_Quad)), quads, GL_STREAM_DRAW);
}

void GLRenderBackend::drawQuads(TextureHandle texture, const BlendFunc& blend, ProgramHandle program, size_t first,
                                size_t count) {
    if (!usable() || count == 0) return;
    bindQuadPipeline(program);
    bindOnUnit(0, texture ? texture : _whiteTexture);
    setBlend(blend);
    // Long runs are split into draws of at most kMaxQuadsPerDraw quads. Five quads from quad 10
    // stay at base 0 and start 10 * 6 * 2 = 120 bytes into the indices. When a draw would pass the
    // limit, the attributes are pointed at its first quad and the index offset is 0.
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

// ---- programs ----

RenderBackend::ShaderHandle GLRenderBackend::compileShader(ShaderStage stage, const std::string& source,
                                                           std::string* log) {
    if (!_contextAlive) {
        if (log) *log = "no GL context";
        return 0;
    }
    return compile(stage == ShaderStage::VERTEX ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, source.c_str(), log);
}

void GLRenderBackend::deleteShader(ShaderHandle shader) {
    if (_contextAlive && shader) glDeleteShader(shader);
}

RenderBackend::ProgramHandle GLRenderBackend::linkProgram(
    ShaderHandle vertex, ShaderHandle fragment, const std::vector<std::pair<std::string, uint32_t>>& attributes,
    std::string* log) {
    if (!_contextAlive || !vertex || !fragment) {
        if (log) *log = _contextAlive ? "a shader is missing" : "no GL context";
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    for (const auto& attribute : attributes) glBindAttribLocation(program, attribute.second, attribute.first.c_str());
    glLinkProgram(program);
    // Detaching leaves the shaders with the caller, who deletes them with deleteShader and may
    // link them into further programs.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(program, sizeof(info) - 1, nullptr, info);
        if (log) *log = info;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void GLRenderBackend::deleteProgram(ProgramHandle program) {
    if (!_contextAlive || !program) return;
    glDeleteProgram(program);
    // GL keeps a deleted program alive while it is in use, and its name may come back later.
    // Forgetting it makes the next useProgram reach GL.
    if (_currentProgram == program) _currentProgram = kUnknown;
}

int GLRenderBackend::getUniformLocation(ProgramHandle program, const std::string& name) {
    // The same -1 GL gives for a name the program does not use; setUniform ignores negative
    // locations.
    if (!_contextAlive || !program) return -1;
    return glGetUniformLocation(program, name.c_str());
}

void GLRenderBackend::setUniform(ProgramHandle program, int location, UniformType type, const void* values,
                                 int count) {
    // Leaves the program in use. The count is in values of the given type, not floats: two MAT4
    // read 32 floats, in column-major order.
    if (!_contextAlive || !program || location < 0 || count <= 0) return;
    useProgram(program);
    const auto* f = static_cast<const GLfloat*>(values);
    switch (type) {
        case UniformType::INT: glUniform1iv(location, count, static_cast<const GLint*>(values)); break;
        case UniformType::FLOAT: glUniform1fv(location, count, f); break;
        case UniformType::VEC2: glUniform2fv(location, count, f); break;
        case UniformType::VEC3: glUniform3fv(location, count, f); break;
        case UniformType::VEC4: glUniform4fv(location, count, f); break;
        case UniformType::MAT4: glUniformMatrix4fv(location, count, GL_FALSE, f); break;
    }
}

// ---- streamed vertices ----

void GLRenderBackend::drawStream(PrimitiveType mode, const StreamAttribute* attributes, size_t attributeCount,
                                 size_t vertexCount) {
    if (!usable() || vertexCount == 0) return;
    // Each attribute is a separate packed array. Four vertices with 3-float positions and 2-float
    // texture coordinates need 48 + 32 = 80 bytes, the coordinates following the positions.
    size_t bytes = 0;
    for (size_t i = 0; i < attributeCount; ++i)
        bytes += static_cast<size_t>(attributes[i].components) * sizeof(float) * vertexCount;
    bindVertexArray(_streamVao);
    bindArrayBuffer(_streamVbo);
    // Draws append to the buffer, so data that earlier draws may still read is not overwritten.
    // When the rest is too small, new storage is taken and filling restarts at 0. It is at least
    // 262144 bytes, grows to fit a larger draw and never shrinks.
    if (_streamOffset + bytes > _streamCapacity) {
        _streamCapacity = std::max<size_t>(std::max<size_t>(_streamCapacity, 256 * 1024), bytes);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_streamCapacity), nullptr, GL_STREAM_DRAW);
        _streamOffset = 0;
    }
    uint32_t wanted = 0;
    for (size_t i = 0; i < attributeCount; ++i) {
        const StreamAttribute& a = attributes[i];
        if (a.location >= 16 || a.components < 1 || a.components > 4) continue;  // beyond GL's guaranteed range
        const size_t size = static_cast<size_t>(a.components) * sizeof(float) * vertexCount;
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(_streamOffset), static_cast<GLsizeiptr>(size), a.data);
        glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, 0,
                              reinterpret_cast<const void*>(_streamOffset));
        _streamOffset += size;
        wanted |= 1u << a.location;
    }
    // Only differences from the last stream are sent. With locations 0 and 1 on and 0 and 2
    // wanted, 2 is enabled and 1 disabled. The mask describes _streamVao alone; an array left on
    // without data for this draw could be read past its end.
    for (uint32_t location = 0; location < 32; ++location) {
        const uint32_t bit = 1u << location;
        if ((wanted & bit) && !(_streamAttributesOn & bit)) glEnableVertexAttribArray(location);
        if (!(wanted & bit) && (_streamAttributesOn & bit)) glDisableVertexAttribArray(location);
    }
    _streamAttributesOn = wanted;
    glDrawArrays(static_cast<GLenum>(mode), 0, static_cast<GLsizei>(vertexCount));
}

// ---- render targets ----

RenderBackend::FramebufferHandle GLRenderBackend::createFramebuffer(TextureHandle colour) {
    if (!_contextAlive || !colour) return 0;
    // The binding is put back afterwards, so a target can be created in the middle of a pass.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        zqLog("[GLRenderBackend] render target is not complete (status 0x%x)", status);
        glDeleteFramebuffers(1, &framebuffer);
        return 0;
    }
    return framebuffer;
}

void GLRenderBackend::deleteFramebuffer(FramebufferHandle framebuffer) {
    if (_contextAlive && framebuffer) glDeleteFramebuffers(1, &framebuffer);
}

void GLRenderBackend::beginTarget(FramebufferHandle framebuffer, int width, int height, const Color4F* clearColor) {
    if (!_contextAlive) return;
    // Framebuffer and viewport are asked from GL and stacked, so targets can nest: each endTarget
    // returns to the one around it. Every beginTarget needs its endTarget.
    Target saved{};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved.framebuffer);
    glGetIntegerv(GL_VIEWPORT, saved.viewport);
    _targets.push_back(saved);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    if (clearColor) {
        GLfloat previous[4];
        // The clear colour is context state, so the one set by beginFrame is put back after the
        // target's own clear.
        glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
        glClearColor(clearColor->r, clearColor->g, clearColor->b, clearColor->a);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(previous[0], previous[1], previous[2], previous[3]);
    }
}

void GLRenderBackend::endTarget() {
    if (!_contextAlive || _targets.empty()) return;
    const Target saved = _targets.back();
    _targets.pop_back();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(saved.framebuffer));
    glViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
}

// ---- meshes ----

RenderBackend::BufferHandle GLRenderBackend::createBuffer(const void* data, size_t bytes) {
    if (!_contextAlive || bytes == 0) return 0;
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    // Index buffers are filled through GL_ARRAY_BUFFER too: GL buffers have no fixed kind, and
    // binding to the element target would change the indices of whichever vertex array is bound.
    bindArrayBuffer(buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    return buffer;
}

void GLRenderBackend::deleteBuffer(BufferHandle buffer) {
    if (!_contextAlive || !buffer) return;
    glDeleteBuffers(1, &buffer);
    if (_boundArrayBuffer == buffer) _boundArrayBuffer = kUnknown;
}

void GLRenderBackend::drawMesh(const MeshDraw& draw) {
    if (!usable() || !draw.vertices || !draw.indices || draw.indexCount == 0) return;
    bindVertexArray(_meshVao);
    // glVertexAttribPointer below records this buffer, so it has to be bound first.
    bindArrayBuffer(draw.vertices);
    // The element binding belongs to the vertex array, which only meshes use.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, draw.indices);
    uint32_t wanted = 0;
    for (size_t i = 0; i < draw.attributeCount; ++i) {
        const MeshAttribute& a = draw.attributes[i];
        if (a.location >= 16 || a.components < 1 || a.components > 4) continue;
        glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(draw.stride),
                              reinterpret_cast<const void*>(a.offset));
        wanted |= 1u << a.location;
    }
    // As in drawStream, only changes are sent; _meshAttributesOn must describe _meshVao and
    // nothing else.
    for (uint32_t location = 0; location < 16; ++location) {
        const uint32_t bit = 1u << location;
        if ((wanted & bit) && !(_meshAttributesOn & bit)) glEnableVertexAttribArray(location);
        if (!(wanted & bit) && (_meshAttributesOn & bit)) glDisableVertexAttribArray(location);
    }
    _meshAttributesOn = wanted;
    if (draw.depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // GL writes no depth while the depth test is off, so depthWrite matters only together with
    // depthTest.
    glDepthMask(draw.depthWrite ? GL_TRUE : GL_FALSE);
    if (draw.cullFace) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    setBlend(draw.blend);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.indexCount),
                   draw.indices32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
    // Quads and streams set neither culling nor depth themselves, so the state they expect is put
    // back: no culling, no depth test, depth writes on. A depth-tested run of quads after a mesh
    // needs beginDepthTested again.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void GLRenderBackend::clearDepth() {
    if (!_contextAlive) return;
    // glClear obeys the depth mask: with writes off, the depth buffer would keep its old contents.
    // The clear value 1.0 is the farthest depth.
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
}

RenderBackend::TextureHandle GLRenderBackend::createDepthTexture(int width, int height, bool compare) {
    if (!_contextAlive) return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    bindForSetup(texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With compare on, a shadow sampler gets the result of testing its reference against the
    // stored depth, passing when less or equal; otherwise the depth itself is read.
    if (compare) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    // Goes through bindForSetup so that the cache also records unit 0 as empty.
    bindForSetup(0);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) zqLog("[RenderTextureDepth]: OpenGLError: %d", static_cast<int>(error));
    return texture;
}

RenderBackend::FramebufferHandle GLRenderBackend::createDepthFramebuffer(TextureHandle depth, uint32_t* status) {
    // Status stays 0 when no framebuffer was tried. Unlike createFramebuffer, an incomplete one is
    // still returned, so the caller must check the status and delete it.
    if (status) *status = 0;
    if (!_contextAlive || !depth) return 0;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    // Depth only: no colour is drawn or read.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum complete = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status) *status = complete;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return framebuffer;
}

}  // namespace cocos2d
