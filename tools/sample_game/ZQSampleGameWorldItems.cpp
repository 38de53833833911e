/*
 * Adds small moving and logging props to the sample world, each made of a coloured square asset
 * with a script and wired together through connected attributes. For the cargo, a script signal
 * enables a spawner, whose object goes on to a linker. For the lift block, a HUD button feeds a UI
 * button component, whose press goes to a script port. The track marker has no wiring and only
 * logs where it stands. The actor, its asset and the world's HUD must exist before addActorItems
 * is called, and a marker asset must be made before it is placed.
 */
#include "tools/sample_game/ZQSampleGameWorldItems.h"

#include <string>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelComponentLinker.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQModelComponentSpawner.h"
#include "schema/ZQModelComponentUIButton.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelLevelPath.h"
#include "schema/ZQModelObjectButtonControl.h"
#include "schema/ZQModelObjectLabel.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelScreen.h"
#include "tools/sample_game/ZQSampleGameModels.h"
#include "tools/sample_game/ZQSampleGameParts.h"

namespace zqsample {
namespace {

// One square model unit (50 scene units) of one colour, its base at the origin.
const Box kSquare{0.0f, 25.0f, 50.0f, 50.0f};

// Asks the spawner for the cargo once, on the first step.
const char* const kCarrierScript = R"JS(var asked = false;
function update(dt) {
    if (asked) return;
    asked = true;
    component.emitSignal('Spawn', true);
}
)JS";

// Runs once the cargo has started. A cargo without a parent logs "nobody" instead of failing on a
// null parent, so the log shows whether the linking came first.
const char* const kCargoScript = R"JS(function start() {
    var parent = component.entity().parent();
    log('cargo carried by', parent ? parent.name() : 'nobody');
}
)JS";

// LIFT_STEP is not defined in this text; addLiftBlock puts its definition in front. Falsy values
// are ignored, so a button going back to not pressed neither moves the block nor counts.
const char* const kLifterScript = R"JS(var lifts = 0;
function signal(port, value, sender) {
    if (!value) return;
    var block = component.entity(), at = block.position();
    block.setPosition(at.x, at.y + LIFT_STEP, at.z);
    log('lift block raised', ++lifts);
}
)JS";

// The marker is a child of the track, so its world position is logged rather than its local one,
// which would not tell the sections apart.
const char* const kMarkerScript = R"JS(function start() {
    var marker = component.entity(), at = marker.worldPosition();
    log('track marker', marker.levelName(), at.x.toFixed(1), at.y.toFixed(1), at.z.toFixed(1));
}
)JS";

// Returns the added component so that the caller can give it ports.
std::shared_ptr<ZQModelComponentScript> script(ZQModel& asset, const std::string& name, const std::string& text) {
    auto model = ZQModelComponentScript::create(name);
    model->setScript(text);
    asset.addChild(model, true);
    return model;
}

// A signal port of a script component: 1 receiving, 2 sending.
ZQBaseAttribute* port(ZQModelComponentScript& script, const std::string& name, int connectionType) {
    // The name must match the one the script text emits, as with "Spawn" in the carrier script.
    auto* attribute = new ZQAttributeBool(name, &script);
    attribute->setConnectionType(connectionType, true);
    return attribute;
}

// The offset shifts only the picture, not the entity. With no offset the square spans heights 0 to
// 50, as kSquare is 50 high around 25, so it stands on its origin.
std::shared_ptr<ZQModelAssetUnitActor> square(const Makers& makers, const std::string& name, Color color,
                                              const cocos2d::Vec3& offset) {
    auto asset = ZQModelAssetUnitActor::create(name);
    showLook(*asset, look(makers, name, color, kSquare), true, offset);
    return asset;
}

void addCargo(ZQModel& actorAsset, SampleWorld& world, const Makers& makers) {
    auto cargo = square(makers, "Cargo", kCargoColor, cocos2d::Vec3(kCargoOffsetX, 0.0f, kCargoOffsetZ));
    script(*cargo, "Cargo Script", kCargoScript);
    // No entity places the cargo and the spawner knows it only by id, so it is handed to the world
    // here; the local pointer ends with this function.
    world.unplaced.push_back(cargo);
    auto spawner = ZQModelComponentSpawner::create("Cargo Spawner");
    set<ZQAttributeStringList>(*spawner, "Spawn Asset", std::to_string(cargo->id()));
    auto linker = ZQModelComponentLinker::create("Cargo Linker");
    auto carrier = script(actorAsset, "Carrier", kCarrierScript);
    actorAsset.addChild(spawner, true);
    actorAsset.addChild(linker, true);
    // The carrier sends true once, which switches the spawner on a single time.
    port(*carrier, "Spawn", 2)->connect(spawner->attribute("Enabled"), true);
    spawner->attribute("Object")->connect(linker->attribute("Object"), true);
}

void addLiftBlock(ZQModelEntityAsset& actor, SampleWorld& world, const Makers& makers) {
    auto lift = ZQModelObjectButtonControl::create("Lift");
    lift->setImage(makers.picture("Lift Button", kLiftColor));
    setText(*lift, "Action", "kInputControllerActionButton");
    place(*lift, kLiftButton, 10);
    world.hud->addChild(lift, true);
    world.hud->addChild(makers.text("LIFT", kLiftButton.x, kLiftButton.y), true);

    auto block = square(makers, "Lift Block", kLiftBlockColor, cocos2d::Vec3());
    auto input = ZQModelComponentUIButton::create("Lift Input");
    // The button is named by text, HUD name, dash, button name: a HUD called "Main" would give
    // "Main-Lift". Building it from the models keeps it right when either is renamed.
    set<ZQAttributeStringList>(*input, "UI Buttons", world.hud->name() + "-" + lift->name());
    block->addChild(input, true);
    // The step becomes script source: 1.0 is written as "var LIFT_STEP = 1.000000;", on its own
    // line before the code that reads it.
    auto lifter = script(*block, "Lifter",
                         "var LIFT_STEP = " + std::to_string(kLiftStep) + ";\n" + kLifterScript);
    input->attribute("Pressed")->connect(port(*lifter, "Lift", 1), true);
    auto placed = ZQModelEntityAsset::create("Lift Block", block);
    placed->setPosition(cocos2d::Vec3(kLiftBlockX, 0.0f, 0.0f));
    actor.addChild(placed, true);
}

}  // namespace

// The cargo's parts go on the actor's asset, while the lift block becomes a child of this one
// entity.
void addActorItems(ZQModelEntityAsset& actor, SampleWorld& world, const Makers& makers) {
    addCargo(*actor.asset(), world, makers);
    addLiftBlock(actor, world, makers);
}

std::shared_ptr<ZQModelAsset> makeTrackMarker(const Makers& makers) {
    auto asset = square(makers, "Track Marker", kTrackMarkerColor, cocos2d::Vec3());
    script(*asset, "Marker Script", kMarkerScript);
    return asset;
}

void placeTrackMarker(ZQModelLevelPath& track, const std::shared_ptr<ZQModelAsset>& marker) {
    auto placed = ZQModelEntityAsset::create("Track Marker", marker);
    // The marker joins the track first, because its position along the path is then set through
    // its id as a child.
    track.addChild(placed, true);
    // Half way along the track's one segment.
    track.setChildPosition(static_cast<unsigned>(placed->id()), 0.5f);
}

}  // namespace zqsample
