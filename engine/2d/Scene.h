#pragma once

#include <vector>

#include "engine/2d/Node.h"

namespace cocos2d {

class Camera;

// The root of what the director shows. It covers the window's design size and draws
// itself once per camera it holds (see Camera).
class Scene : public Node {
public:
    CREATE_FUNC(Scene)
    bool init() override;
    ~Scene() override;

    Camera* getDefaultCamera() const { return _defaultCamera; }
    const std::vector<Camera*>& getCameras();

    // Draws every camera's pass into the renderer.
    virtual void render(Renderer* renderer);

    void addCamera(Camera* camera);
    void removeCamera(Camera* camera);
    void setCamerasOrderDirty() { _camerasOrderDirty = true; }

protected:
    Scene() = default;

private:
    Camera* _defaultCamera = nullptr;
    std::vector<Camera*> _cameras;
    bool _camerasOrderDirty = false;
};

}  // namespace cocos2d
