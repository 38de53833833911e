#pragma once

#include <string>
#include <unordered_map>

namespace cocos2d {

class Bone3D;
class MeshSkin;
class Node;
class Skeleton3D;

// What a 3D sprite holds of its skeleton: the skeleton, the skin of its skinned meshes, and
// the attach nodes that follow bones. It keeps a reference to each.
class Sprite3DSkeleton {
public:
    Sprite3DSkeleton() = default;
    Sprite3DSkeleton(const Sprite3DSkeleton&) = delete;
    Sprite3DSkeleton& operator=(const Sprite3DSkeleton&) = delete;
    ~Sprite3DSkeleton();

    void setSkeleton(Skeleton3D* skeleton);
    Skeleton3D* getSkeleton() const { return _skeleton; }
    void setSkin(MeshSkin* skin);
    MeshSkin* getSkin() const { return _skin; }

    // The node under `owner` that carries the bone's world transform, made on first request;
    // null when the bone does not exist.
    Node* getAttachNode(Node* owner, const std::string& boneName);

    // Blends the animation values given so far into the bones (which consumes them) and
    // moves the attach nodes with their bones.
    void update();
    // update() at the first visit of frame `frame`, and again when values have arrived
    // since: later visits of the frame (other render passes, such as a shadow map's) draw
    // the pose of the first, not the rest pose its consumed values would leave.
    void updateForFrame(unsigned int frame);

private:
    void clear();

    Skeleton3D* _skeleton = nullptr;
    MeshSkin* _skin = nullptr;
    std::unordered_map<std::string, Node*> _attachNodes;
    bool _updated = false;
    unsigned int _updatedFrame = 0;
};

}  // namespace cocos2d
