/*
 * Gives the fixture class its attributes and defaults through one shared table, and puts a factory
 * for the class into the model controller's registry or takes it out.
 */
#include "tests/support/ZQFixtureModel.h"

#include "model/ZQModelController.h"
#include "schema/ZQAttributeSound.h"

const ZQAttributeTable& ZQFixtureModel::attributeTable() {
    // Built on the first call and shared by later ones, so constructing more fixtures doesn't
    // build the table again.
    static const ZQAttributeTable table = {
        zqattr::text("Label", "fixture"),
        zqattr::option("Mode", "kNone"),
        zqattr::boolean("Enabled", true),
        zqattr::integer("Count", -3),
        zqattr::uinteger("Amount", 7),
        zqattr::real("Speed", 2.5f).limits(-100, 100),
        zqattr::realDouble("Precise", 0.125),
        zqattr::point("Offset", 1, 2),
        zqattr::vector3("Rotation", 0, 90, 0),
        zqattr::color("Tint", 255, 128, 0),
        zqattr::rect("Frame", 0, 0, 4, 4),
        zqattr::size("Extent", 8, 8),
        zqattr::gradient("Ramp"),
        zqattr::stringMap("Table"),
        zqattr::frameEdgeState("Edge"),
        zqattr::key("Key", 32),
        zqattr::of<ZQAttributeSound>("Sound"),
        zqattr::port("In", 1),
        zqattr::port("Out", 2),
    };
    return table;
}

void ZQFixtureModel::registerClass() {
    // The factory calls create() without a name, so models made this way are called "Fixture".
    // unregisterClass() must use the same class name text.
    ZQModelController::getInstance()->registerModelClass("ZQFixtureModel", [] { return create(); });
}

void ZQFixtureModel::unregisterClass() { ZQModelController::getInstance()->unregisterModelClass("ZQFixtureModel"); }
