/*
 * Draws a fixed list of meshes with bare GL calls, as a floor for timing the engine's own frame.
 * The constructor looks up uniform locations and makes one vertex array, so a GL context must be
 * current then and again at destruction. drawFrame walks the items in order and compares each with
 * the one before it, so neighbours that share buffers, texture or values cost fewer calls. It ends
 * by swapping buffers and invalidating the engine backend's view of GL state.
 */
#include "bench/render3d/ZQRawMeshFloor.h"

#include <utility>

#include "engine/3d/Mesh.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/renderer/Renderer.h"

ZQRawMeshFloor::ZQRawMeshFloor(GLuint program, const cocos2d::Mat4& viewProjection, std::vector<ZQRawMeshItem> items)
    : _program(program),
      _viewProjection(viewProjection),
      _items(std::move(items)),
      _mvp(glGetUniformLocation(program, "CC_MVPMatrix")),
      _color(glGetUniformLocation(program, cocos2d::Mesh::kOwnColorUniform)),
      _ownTexture(glGetUniformLocation(program, cocos2d::Mesh::kOwnTextureUniform)) {
    glGenVertexArrays(1, &_vao);
}

ZQRawMeshFloor::~ZQRawMeshFloor() { glDeleteVertexArrays(1, &_vao); }

void ZQRawMeshFloor::drawFrame(cocos2d::GLViewImpl* view, cocos2d::Renderer* renderer) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(_program);
    glBindVertexArray(_vao);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    // Null at the start of each frame, so the first item sets everything, whatever the engine
    // bound since the last call.
    const ZQRawMeshItem* last = nullptr;
    for (const ZQRawMeshItem& item : _items) {
        const cocos2d::MeshDraw& draw = item.draw;
        if (!last || last->draw.vertices != draw.vertices || last->draw.indices != draw.indices) {
            glBindBuffer(GL_ARRAY_BUFFER, draw.vertices);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, draw.indices);
            for (size_t a = 0; a < draw.attributeCount; ++a) {
                glEnableVertexAttribArray(draw.attributes[a].location);
                glVertexAttribPointer(draw.attributes[a].location, draw.attributes[a].components, GL_FLOAT, GL_FALSE,
                                      static_cast<GLsizei>(draw.stride),
                                      reinterpret_cast<const void*>(draw.attributes[a].offset));
            }
        }
        if (!last || last->texture != item.texture) glBindTexture(GL_TEXTURE_2D, item.texture);
        // A location is -1 when the linked program has no such active uniform; the upload is then
        // skipped.
        if (_color >= 0 && (!last || last->color != item.color))
            glUniform3fv(_color, 1, &item.color.x);  // as the engine sets a colour
        if (_ownTexture >= 0 && (!last || last->ownTexture != item.ownTexture))
            glUniform1i(_ownTexture, item.ownTexture ? 1 : 0);
        const cocos2d::Mat4 mvp = _viewProjection * item.transform;
        glUniformMatrix4fv(_mvp, 1, GL_FALSE, mvp.m);
        // With an element buffer bound, the null pointer means byte offset 0 in it.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.indexCount),
                       draw.indices32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
        last = &item;
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    view->swapBuffers();
    renderer->getBackend()->invalidateState();
}
