#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scene3d/ZQComponent.h"
#include "tests/scene3d/ZQSceneFixture.h"

class ZQBaseAttribute;
class ZQComponentPhysics3D;
class ZQEntityAssetCc;
class ZQModelComponentCollision;
class ZQModelComponentPhysics3D;

namespace zqtest {

// Writes the value of a model attribute by name, whatever its kind (text, number, flag,
// vector); the test fails on a missing attribute.
void setText(ZQModel& model, const std::string& name, const std::string& value);
void setNumber(ZQModel& model, const std::string& name, float value);
void setFlag(ZQModel& model, const std::string& name, bool value);
void setVector(ZQModel& model, const std::string& name, const cocos2d::Vec3& value);

// Keeps every signal that reaches it, as "port=value" texts in arrival order.
class SignalRecorder : public ZQComponent {
public:
    void onBool(ZQComponent*, ZQBaseAttribute* port, bool value) override;
    void onNumber(ZQComponent*, ZQBaseAttribute* port, float value) override;
    void onVec2(ZQComponent*, ZQBaseAttribute* port, cocos2d::Vec2 value) override;
    void onVec3(ZQComponent*, ZQBaseAttribute* port, cocos2d::Vec3 value) override;
    void onEntity(ZQComponent*, ZQBaseAttribute* port, ZQEntityCc* entity) override;
    std::vector<std::string> signals;
    std::vector<ZQEntityCc*> entities;
};

// A 3D world with physics: assets get physics and collision components, and recorders
// hear their outputs.
class PhysicsFixture : public SceneFixture {
protected:
    void TearDown() override;

    // A physics component model on the asset of the placed entity.
    std::shared_ptr<ZQModelComponentPhysics3D> body(const std::shared_ptr<ZQModelEntityAsset>& entity,
                                                    const std::string& type, const std::string& shape,
                                                    const cocos2d::Vec3& scale, float mass = 1.0f);
    std::shared_ptr<ZQModelComponentCollision> sensor(const std::shared_ptr<ZQModelEntityAsset>& entity,
                                                      const std::string& shape, const cocos2d::Vec3& scale,
                                                      const std::string& affected);
    // A recorder that hears the output of that name of the component model, on the
    // given entity's compound; valid for the fixture's life.
    SignalRecorder* listen(ZQModel& componentModel, const std::string& output, ZQEntityAssetCc* on);

    // A started world whose one entity "Holder" carries the component model.
    ZQEntityAssetCc* holding(const std::shared_ptr<ZQModel>& componentModel);

    // The live entity asset of a placed model.
    ZQEntityAssetCc* entityOf(const std::shared_ptr<ZQModelEntityAsset>& model) const;
    ZQComponentPhysics3D* physicsOf(const std::shared_ptr<ZQModelEntityAsset>& model) const;

private:
    std::vector<std::shared_ptr<ZQModel>> m_recorderModels;
    std::vector<std::unique_ptr<SignalRecorder>> m_recorders;
};

}  // namespace zqtest
