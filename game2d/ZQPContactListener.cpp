/*
 * Routes the physics world's contact events to the objects on both sides and decides which
 * contacts hold. Begin and end events go straight through, while PreSolve first drops contacts
 * with screen-edge walls that let a character out and contacts at buried seams. An object can
 * therefore hear a contact begin even though PreSolve then disables it.
 */
#include "game2d/ZQPContactListener.h"

#include "game2d/ZQPGameFieldCamera.h"
#include "game2d/ZQPObjectAsset.h"
#include "game2d/ZQSeamContact.h"
#include "schema/ZQModelObject.h"
#include "schema/ZQModelPolygon.h"

namespace {

ZQPObjectAsset* assetOf(const b2Fixture* fixture) { return ZQPObjectAsset::ofObject(zqb2::fixtureObject(fixture)); }

// A wall holding something that is outside the frame lets it pass for this step.
bool wallLetsPass(const b2Fixture* wall, const b2Fixture* other) {
    // A wall is recognised by a mask that is exactly the character category; a fixture that also
    // accepts other categories is not one.
    if (wall->GetFilterData().maskBits != ZQPContactListener::kCharacterCategory ||
        other->GetFilterData().categoryBits != ZQPContactListener::kCharacterCategory)
        return false;
    auto* camera = dynamic_cast<ZQPGameFieldCamera*>(zqb2::bodyOwner(wall->GetBody()));
    return camera && !camera->isInsideBounds(other);
}

// Ground that buries the corners it covers: a static fixture that is no sensor and lets
// nothing through (a one-way unit does, from one side).
bool isSolidGround(const b2Fixture* fixture) {
    if (fixture->IsSensor() || fixture->GetBody()->GetType() != b2_staticBody) return false;
    const ZQPObjectAsset* asset = assetOf(fixture);
    const auto model = asset ? asset->model() : nullptr;
    const auto shape = model ? model->collisionShape() : nullptr;
    // A fixture without an asset, model or collision shape counts as solid; only a non-zero
    // one-way vector rules it out here.
    return !shape || shape->oneWayCollisionVector().length() == 0.0f;
}

}  // namespace

void ZQPContactListener::BeginContact(b2Contact* contact) {
    ZQPObjectAsset* a = assetOf(contact->GetFixtureA());
    ZQPObjectAsset* b = assetOf(contact->GetFixtureB());
    // Both sides must be assets, otherwise neither is told.
    if (!a || !b) return;
    a->beginContact(b, contact, true);
    b->beginContact(a, contact, true);
}

void ZQPContactListener::EndContact(b2Contact* contact) {
    ZQPObjectAsset* a = assetOf(contact->GetFixtureA());
    ZQPObjectAsset* b = assetOf(contact->GetFixtureB());
    if (!a || !b) return;
    a->endContact(b, contact);
    b->endContact(a, contact);
}

void ZQPContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
    const b2Fixture* fixtureA = contact->GetFixtureA();
    const b2Fixture* fixtureB = contact->GetFixtureB();
    // The wall may be either fixture of the contact, so both orders are tried.
    if (wallLetsPass(fixtureA, fixtureB) || wallLetsPass(fixtureB, fixtureA)) {
        // Box2D enables the contact again at the next step, so this has to be decided anew in each
        // pre-solve.
        contact->SetEnabled(false);
        return;
    }
    if (ZQSeamContact::isGhost(*contact, isSolidGround)) {
        contact->SetEnabled(false);
        return;
    }
    ZQPObjectAsset* a = assetOf(fixtureA);
    ZQPObjectAsset* b = assetOf(fixtureB);
    if (!a || !b) return;
    // Both objects are called even if the first disables the contact, so each can note its own
    // state.
    a->preSolve(b, contact, oldManifold);
    b->preSolve(a, contact, oldManifold);
}
