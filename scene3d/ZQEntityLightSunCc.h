#pragma once

#include <memory>

#include "scene3d/ZQEntityCc.h"

class ZQEntityCameraCc;
class ZQEntityLightCc;
class ZQModelLightSun;

namespace cocos2d {
class Camera;
}

// The scene's directional light. Its node starts at the origin, unturned; the model's
// keyframes move and turn it as any entity's, and the entities a game hangs under the sun
// model go along. Its light node, a directional light, takes only its own rotation, the
// model's "Rotation", whatever the keys do to the node. Its orthographic light camera is
// refitted each step (while shadows are on) to enclose what the scene camera sees,
// wherever the sun's node stands and however it is turned, and the shadow-map pass draws
// the scene's depth from it. Scripts see it as "Sun".
class ZQEntityLightSunCc : public ZQEntityCc {
public:
    static ZQEntityLightSunCc* create(const std::shared_ptr<ZQModelLightSun>& model, ZQScreenScene3D* scene);

    void activate() override;
    // "Rotation" turns the light node (not the sun's node); "Light Color" and "Intensity"
    // are the light's; the rest is the entity's.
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
