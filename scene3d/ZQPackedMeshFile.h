#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vec3.h"
#include "scene3d/ZQPackedMesh.h"

class ZQModelMesh;

// How a mesh model's file is read, by its "Extension": "pack_mesh" here, "obj" (any letter
// case) by the engine's model loader (cocos2d::Bundle3D); any other not at all.
enum class ZQMeshFileKind { kPacked, kObj, kUnread };
ZQMeshFileKind meshFileKind(const ZQModelMesh& model);
// The one line said of a mesh whose format this player does not read.
void logUnreadMeshFile(const ZQModelMesh& model);

// The packed mesh of a mesh model whose "Extension" is "pack_mesh", read once per file and
// shared by every later caller (sprites and collision shapes of the same model). Null, with
// one log line naming the file, when the model has another extension, the file is missing
// or it is not a sound mesh.
std::shared_ptr<const ZQPackedMesh> readPackedMesh(const std::shared_ptr<ZQModelMesh>& model);

// The triangle corners of a mesh model, three per triangle, for collision mesh shapes;
// empty when its file cannot be read, and, with a log line, for a packed mesh whose
// vertices do not start with the position.
std::vector<cocos2d::Vec3> meshTriangleList(const std::shared_ptr<ZQModelMesh>& model);

// Forgets every mesh read so far (a game folder replaced under a running process, tests).
void clearPackedMeshCache();
