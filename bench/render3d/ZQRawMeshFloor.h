#pragma once

#include <GL/glew.h>

#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"
#include "engine/renderer/RenderBackend.h"

namespace cocos2d {
class GLViewImpl;
class Renderer;
}  // namespace cocos2d

// The floor that 3D drawing benchmarks hold the engine's frame against: the same meshes
// (their buffers as the engine keeps them), the same program, textures, transforms and
// per-mesh values, drawn by a bare GL loop that sets again only what changes from one mesh
// to the next.
struct ZQRawMeshItem {
    cocos2d::MeshDraw draw;
    cocos2d::Mat4 transform;
    GLuint texture = 0;
    cocos2d::Vec3 color{1.0f, 1.0f, 1.0f};
    bool ownTexture = false;
};

class ZQRawMeshFloor {
public:
    ZQRawMeshFloor(GLuint program, const cocos2d::Mat4& viewProjection, std::vector<ZQRawMeshItem> items);
    ~ZQRawMeshFloor();
    ZQRawMeshFloor(const ZQRawMeshFloor&) = delete;
    ZQRawMeshFloor& operator=(const ZQRawMeshFloor&) = delete;

    // Clears, draws every item, shows the picture, and tells the engine's backend that GL
    // state changed under it.
    void drawFrame(cocos2d::GLViewImpl* view, cocos2d::Renderer* renderer);

private:
    GLuint _program;
    cocos2d::Mat4 _viewProjection;
    std::vector<ZQRawMeshItem> _items;
    GLint _mvp, _color, _ownTexture;
    GLuint _vao = 0;
};
