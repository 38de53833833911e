#pragma once

#include <memory>

#include "scene3d/ZQEntityCc.h"

class ZQEntityLightCc;
class ZQModelEntity;

// A point or spot light placed in the scene: it copies its model's colour, intensity,
// range (and, for a spot, cut-off angle) into its light node, which moves and turns with
// it, and switches the light off while the entity or any ancestor is hidden. Scripts see
// "Point Light" or "Spot Light".
class ZQEntityLocalLightCc : public ZQEntityCc {
public:
    // The model must be a point or a spot light model; null otherwise.
    static ZQEntityLocalLightCc* create(const std::shared_ptr<ZQModelEntity>& model, ZQScreenScene3D* scene);

    void activate() override;
    void update(float dt) override;
    void attributeChanged(ZQBaseAttribute* attribute, int kind) override;

    ZQEntityLightCc* light() const { return m_light; }

private:
    ZQEntityLocalLightCc(const std::shared_ptr<ZQModelEntity>& model, ZQScreenScene3D* scene, bool spot);
    void copyModel();

    bool m_spot;
    ZQEntityLightCc* m_light = nullptr;
};
