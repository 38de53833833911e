#include "game2d/ZQPContactListener.h"

#include "game2d/ZQPGameFieldCamera.h"
#include "game2d/ZQPObjectAsset.h"

namespace {

ZQPObjectAsset* assetOf(const b2Fixture* fixture) { return dynamic_cast<ZQPObjectAsset*>(zqb2::fixtureObject(fixture)); }

// A wall holding something that is outside the frame lets it pass for this step.
bool wallLetsPass(const b2Fixture* wall, const b2Fixture* other) {
    if (wall->GetFilterData().maskBits != ZQPContactListener::kCharacterCategory ||
        other->GetFilterData().categoryBits != ZQPContactListener::kCharacterCategory)
        return false;
    auto* camera = dynamic_cast<ZQPGameFieldCamera*>(zqb2::bodyOwner(wall->GetBody()));
    return camera && !camera->isInsideBounds(other);
}

}  // namespace

void ZQPContactListener::BeginContact(b2Contact* contact) {
    ZQPObjectAsset* a = assetOf(contact->GetFixtureA());
    ZQPObjectAsset* b = assetOf(contact->GetFixtureB());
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
    if (wallLetsPass(fixtureA, fixtureB) || wallLetsPass(fixtureB, fixtureA)) {
        contact->SetEnabled(false);
        return;
    }
    ZQPObjectAsset* a = assetOf(fixtureA);
    ZQPObjectAsset* b = assetOf(fixtureB);
    if (!a || !b) return;
    a->preSolve(b, contact, oldManifold);
    b->preSolve(a, contact, oldManifold);
}
