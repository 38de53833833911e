/*
 * Sets up worlds for physics and component tests and turns the signals that components send into
 * text a test can compare. Component models are filled in by attribute name and hung on a placed
 * entity's asset before the world opens. After a step the live entity can be looked up by its
 * model, and a recorder is then wired to one of its outputs. The fixture owns the recorders while
 * live entities hold plain pointers to them, so teardown ends the scene first.
 */
#include "tests/scene3d/ZQPhysicsFixture.h"

#include <gtest/gtest.h>

#include <sstream>

#include "components/ZQComponentPhysics3D.h"
#include "model/ZQAttribute.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeVector3D.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentCollision.h"
#include "schema/ZQModelComponentPhysics3D.h"
#include "schema/ZQModelEntityAsset.h"
#include "tests/support/ZQTestModel.h"

namespace zqtest {

// An attribute of another kind fails like a missing one, since the cast gives null for both. The
// assertion leaves only this helper, so the calling test runs on with the value unset.
void setText(ZQModel& model, const std::string& name, const std::string& value) {
    auto* attribute = dynamic_cast<ZQAttributeString*>(model.attribute(name));
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value, true);
}

void setNumber(ZQModel& model, const std::string& name, float value) {
    auto* attribute = dynamic_cast<ZQAttributeFloat*>(model.attribute(name));
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value, true);
}

void setFlag(ZQModel& model, const std::string& name, bool value) {
    auto* attribute = dynamic_cast<ZQAttributeBool*>(model.attribute(name));
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value, true);
}

void setVector(ZQModel& model, const std::string& name, const cocos2d::Vec3& value) {
    auto* attribute = dynamic_cast<ZQAttributeVector3D*>(model.attribute(name));
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value, true);
}

namespace {
// A true flag arriving at port "Reached" is kept as "Reached=true".
std::string entry(const ZQBaseAttribute* port, const std::string& value) { return port->name() + "=" + value; }
}  // namespace

void SignalRecorder::onBool(ZQComponent*, ZQBaseAttribute* port, bool value) {
    signals.push_back(entry(port, value ? "true" : "false"));
}
void SignalRecorder::onNumber(ZQComponent*, ZQBaseAttribute* port, float value) {
    // Default stream formatting keeps six significant digits: 3.0f reads "3" and 1234567 reads
    // "1.23457e+06". Expected texts must be built the same way.
    std::ostringstream text;
    text << value;
    signals.push_back(entry(port, text.str()));
}
void SignalRecorder::onVec2(ZQComponent*, ZQBaseAttribute* port, cocos2d::Vec2 value) {
    std::ostringstream text;
    text << value.x << "," << value.y;
    signals.push_back(entry(port, text.str()));
}
void SignalRecorder::onVec3(ZQComponent*, ZQBaseAttribute* port, cocos2d::Vec3 value) {
    std::ostringstream text;
    text << value.x << "," << value.y << "," << value.z;
    signals.push_back(entry(port, text.str()));
}
void SignalRecorder::onEntity(ZQComponent*, ZQBaseAttribute* port, ZQEntityCc* entity) {
    signals.push_back(entry(port, "entity"));
    // The pointer is not owned and may outlive its entity, so compare it rather than follow it.
    entities.push_back(entity);
}

void PhysicsFixture::TearDown() {
    // Entities that go with the scene still signal the recorders, which outlive it.
    SceneFixture::TearDown();
    // Pointers from listen end here. A test that runs TearDown and SetUp for each case must listen
    // again in each.
    m_recorders.clear();
}

std::shared_ptr<ZQModelComponentPhysics3D> PhysicsFixture::body(const std::shared_ptr<ZQModelEntityAsset>& entity,
                                                                const std::string& type, const std::string& shape,
                                                                const cocos2d::Vec3& scale, float mass) {
    auto model = ZQModelComponentPhysics3D::create("Physics");
    setText(*model, "Object Type", type);
    setText(*model, "Collision Shape", shape);
    setVector(*model, "Scale", scale);
    setNumber(*model, "Mass", mass);
    entity->asset()->addChild(model, true);
    return model;
}

std::shared_ptr<ZQModelComponentCollision> PhysicsFixture::sensor(const std::shared_ptr<ZQModelEntityAsset>& entity,
                                                                  const std::string& shape,
                                                                  const cocos2d::Vec3& scale,
                                                                  const std::string& affected) {
    auto model = ZQModelComponentCollision::create("Sensor");
    setText(*model, "Collision Shape", shape);
    setVector(*model, "Scale", scale);
    setText(*model, "Affected Asset", affected);
    // Switched on explicitly here, whereas body leaves any such flag at its default.
    setFlag(*model, "Enabled", true);
    entity->asset()->addChild(model, true);
    return model;
}

// The port bears the output's own name, so recorded texts start with it. The entity must already
// be live, as it is used unchecked.
SignalRecorder* PhysicsFixture::listen(ZQModel& componentModel, const std::string& output, ZQEntityAssetCc* on) {
    auto model = ZQTestModel::create("Recorder");
    ZQBaseAttribute* port = new ZQAttribute(output, model.get());
    port->setConnectionType(1, true);
    ZQBaseAttribute* source = componentModel.attribute(output);
    // A function returning a value cannot use ASSERT, hence the check below. With a missing output
    // the test fails, but the caller still gets a recorder, one that hears nothing.
    EXPECT_NE(source, nullptr) << output;
    if (source) source->connect(port, true);
    // Each recorder has its own allocation, so pointers handed out earlier stay valid as the list
    // grows.
    m_recorders.push_back(std::make_unique<SignalRecorder>());
    m_recorderModels.push_back(model);
    on->addComponent(port, m_recorders.back().get());
    return m_recorders.back().get();
}

ZQEntityAssetCc* PhysicsFixture::holding(const std::shared_ptr<ZQModel>& componentModel) {
    auto placed = place(nullptr, "Holder", cocos2d::Vec3());
    placed->asset()->addChild(componentModel, true);
    open();
    // Entities join the world at the first step; without it the lookup below would find none.
    steps(1);
    return entityOf(placed);
}

// Matches by model identity, not name. Gives null before the entity has joined, or if it is not an
// asset entity.
ZQEntityAssetCc* PhysicsFixture::entityOf(const std::shared_ptr<ZQModelEntityAsset>& model) const {
    for (ZQEntityCc* entity : world->entities())
        if (entity->model() == model) return dynamic_cast<ZQEntityAssetCc*>(entity);
    return nullptr;
}

// Null means either no live entity or no physics component on it; with several, the first is
// returned.
ZQComponentPhysics3D* PhysicsFixture::physicsOf(const std::shared_ptr<ZQModelEntityAsset>& model) const {
    ZQEntityAssetCc* entity = entityOf(model);
    if (!entity) return nullptr;
    for (ZQComponent* component : entity->components())
        if (auto* physics = dynamic_cast<ZQComponentPhysics3D*>(component)) return physics;
    return nullptr;
}

}  // namespace zqtest
