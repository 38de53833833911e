/*
 * Checks how the 3D animation component takes a mesh that arrives as a child and turns it into the
 * value of its "Mesh" attribute. This happens while connections are read, so the tests arrange the
 * children first and call readConnections afterwards.
 */
#include <gtest/gtest.h>

#include "model/ZQAttributeFloat.h"
#include "schema/ZQAttributeMesh.h"
#include "schema/ZQModelComponentAnimation3D.h"
#include "schema/ZQModelMesh.h"
#include "schema/components/ZQSchemaComponentTest.h"
#include "support/ZQTestModel.h"

namespace {

class ZQModelComponentAnimation3DTest : public ZQSchemaComponentTest {
protected:
    static void readConnections(ZQModel& model) {
        // Nothing is written, so no stored connections are read and the effects seen come from the
        // handling of the mesh child alone.
        zqtest::throughBytes([](ZQPackContext&) {}, [&](ZQPackContext& c) { model.unpackConnections(c); });
    }

    std::shared_ptr<ZQModelComponentAnimation3D> component = ZQModelComponentAnimation3D::create();
    std::shared_ptr<ZQModelMesh> first = ZQModelMesh::create(), second = ZQModelMesh::create();
};

TEST_F(ZQModelComponentAnimation3DTest, AMeshChildBecomesTheMesh) {
    component->addChild(first);
    component->addChild(second);
    readConnections(*component);
    EXPECT_EQ(component->mesh(), first);
    // With two mesh children the first is taken and leaves the list; the second stays a child.
    EXPECT_EQ(component->children(), (std::vector<std::shared_ptr<ZQModel>>{second}));
    EXPECT_EQ(first->referencingAttributes(), (std::vector<ZQBaseAttribute*>{component->attribute("Mesh")}));
}

TEST_F(ZQModelComponentAnimation3DTest, AMeshAlreadyReferencedOnlyLeavesTheChildren) {
    component->exactAttribute<ZQAttributeMesh>("Mesh")->setValue(first);
    component->addChild(first);
    ZQRecordingConsumer consumer;
    component->addConsumer(&consumer);
    readConnections(*component);
    // No "attribute" event appears, because the mesh was already the value; just the child list
    // changes.
    EXPECT_EQ(consumer.names(), (std::vector<std::string>{"childRemoved", "model"}));
    EXPECT_TRUE(component->children().empty());
    component->removeConsumer(&consumer);
}

TEST_F(ZQModelComponentAnimation3DTest, TheAlphaThresholdStaysBetweenZeroAndOne) {
    auto* threshold = component->exactAttribute<ZQAttributeFloat>("Alpha Test Threshold");
    // Limited to 0..1, so 3 becomes 1 and -3 becomes 0.
    threshold->setValue(3.0f);
    EXPECT_EQ(threshold->value(), 1.0f);
    threshold->setValue(-3.0f);
    EXPECT_EQ(threshold->value(), 0.0f);
}

}  // namespace
