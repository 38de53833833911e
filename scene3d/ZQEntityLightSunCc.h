#pragma once

#include <memory>

#include "scene3d/ZQEntityCc.h"

class ZQEntityCameraCc;
class ZQEntityLightCc;
class ZQModelLightSun;

namespace cocos2d {
class Camera;
}

// The scene's directional light. Its node starts at the origin; only the model's keyframes
// move it (never turn it), and the entities a game hangs under the sun model go along. Its
// light node turns with the model's "Rotation". Its orthographic light camera is refitted
// each step (while shadows are on) to enclose what the scene camera sees, wherever the
// sun's node stands, and the shadow-map pass draws the scene's depth from it. Scripts see
// it as "Sun".
class ZQEntityLightSunCc : public ZQEntityCc {
public:
    static ZQEntityLightSunCc* create(const std::shared_ptr<ZQModelLightSun>& model, ZQScreenScene3D* scene);

    void activate() override;
    // The model's keyframes: the keyed position (and scale) moves the node, with what hangs
    // under it; the keyed turn is the light's, as an edit of "Rotation" is.
    void update(float dt) override;
    void attributeChanged(ZQBaseAttribute* attribute, int kind) override;

    // World position to shadow-map texture coordinates and depth (0..1).
    cocos2d::Mat4 lightMatrix() const;
    void setLightFlag(unsigned int flag);
    void fitShadowCamera(const ZQEntityCameraCc* camera);

    cocos2d::Camera* lightCamera() const { return m_lightCamera; }
    ZQEntityLightCc* lightNode() const { return m_lightNode; }
    const std::shared_ptr<ZQModelLightSun>& sunModel() const { return m_sunModel; }

private:
    ZQEntityLightSunCc(const std::shared_ptr<ZQModelLightSun>& model, ZQScreenScene3D* scene);

    std::shared_ptr<ZQModelLightSun> m_sunModel;
    cocos2d::Camera* m_lightCamera = nullptr;
    ZQEntityLightCc* m_lightNode = nullptr;
};
