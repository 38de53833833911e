/*
 * Implements components that act on their entity or scene when a signal arrives: spawning
 * entities, removing the owner, following a target, and jumping to a menu or ending the game. Most
 * work happens directly in onBool, where a false is usually ignored. Attraction is the exception:
 * it stores its state and target from signals and moves the owner in update.
 */
#include "components/ZQComponentEntityLogic.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "common/ZQLog.h"
#include "components/ZQComponentValues.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQModelController.h"
#include "platform/ZQRandom.h"
#include "scene3d/ZQCompound.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQScene3DHooks.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelComponentEvent.h"
#include "schema/ZQModelComponentSpawner.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelLevelSection.h"

// Accepts leading spaces, one plus sign and digits, and ignores what follows them: "12abc" gives
// 12. Empty text, "-5" and numbers above UINT_MAX return false and leave *id untouched.
bool zqParseSpawnAsset(const std::string& text, unsigned* id) {
    const char* start = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*start))) ++start;
    if (*start == '+') ++start;
    // strtoull would itself accept a minus sign and wrap the number around, so the first character
    // must be a digit.
    if (!std::isdigit(static_cast<unsigned char>(*start))) return false;
    char* end = nullptr;
    // strtoull does not clear errno on success, so an old ERANGE would otherwise reject a good
    // number.
    errno = 0;
    const unsigned long long value = std::strtoull(start, &end, 10);
    if (errno == ERANGE || value > UINT_MAX) return false;
    *id = static_cast<unsigned>(value);
    return true;
}

void ZQComponentSpawner::onBool(ZQComponent*, ZQBaseAttribute*, bool value) {
    ZQEntityAssetCc* owner = entity();
    ZQScreenScene3D* scene = owner ? owner->screenScene() : nullptr;
    const auto model = ZQModelComponentSpawner::castFrom(getModel());
    unsigned id = 0;
    if (!value || !scene || !model || !zqParseSpawnAsset(model->spawnAsset(), &id)) return;
    ZQModelController* controller = ZQModelController::getInstance();
    const auto spawned = controller->getModel(static_cast<int>(id));
    if (!spawned) return;
    ZQBaseAttribute* object = attribute("Object");
    if (auto actor = ZQModelAssetUnitActor::castFrom(spawned)) {
        // An actor is an asset without a placement, so it gets a new entity model, registered with
        // the controller, before the scene can create it.
        auto entityModel = ZQModelEntityAsset::create();
        controller->addModel(entityModel);
        entityModel->setAsset(actor);
        if (ZQEntityCc* made = scene->createEntityFromModel(entityModel, scene, 0, true))
            if (compound()) compound()->routeSignalEntity(this, object, made);
    } else if (auto section = ZQModelLevelSection::castFrom(spawned)) {
        for (const auto& child : section->children()) {
            // A section may hold children that are not entities; they are skipped. Each entity
            // created is sent on "Object" separately.
            if (!ZQModelEntity::fromModel(child)) continue;
            if (ZQEntityCc* made = scene->createEntityFromModel(child, scene, 0, true))
                if (compound()) compound()->routeSignalEntity(this, object, made);
        }
    }
}

void ZQComponentRemove::onBool(ZQComponent*, ZQBaseAttribute*, bool value) {
    if (value && entity()) entity()->remove();
}

ZQComponentAttraction::~ZQComponentAttraction() {
    // The callback captures this component, so it must not outlive it on the target.
    if (m_target) m_target->removeCallbacks().erase(this);
}

void ZQComponentAttraction::onBool(ZQComponent*, ZQBaseAttribute*, bool value) { m_active = value; }

void ZQComponentAttraction::onEntity(ZQComponent*, ZQBaseAttribute*, ZQEntityCc* target) {
    // The destructor unregisters from the current target only, so the previous one must be
    // released here, before m_target changes.
    if (m_target) m_target->removeCallbacks().erase(this);
    m_target = target;
    // The start direction goes up with a random sideways part: a draw of 0 gives x = -1, and 32767
    // gives x = 1.
    m_direction = cocos2d::Vec3(static_cast<float>(zqRand() / 32767.0 * 2 - 1), 0.5f, 0.0f);
    auto* asset = dynamic_cast<ZQEntityAssetCc*>(target);
    const auto model = asset ? asset->entityAssetModel() : nullptr;
    const auto shown = model ? model->asset() : nullptr;
    zqLog("Attrction object recived: start following: %s", shown ? shown->name().c_str() : "");
    // Forget a target that goes before this component does.
    if (target)
        target->removeCallbacks()[this] = [this](const ZQEntityCc* gone) {
            if (m_target == gone) m_target = nullptr;
        };
}

void ZQComponentAttraction::update(float) {
    ZQEntityAssetCc* owner = entity();
    if (!m_target || !m_active || !owner) return;
    const cocos2d::Vec3 p = owner->getPosition3D();
    // Moves along the old direction first; the turn worked out below counts from the next update.
    // One update moves the owner by the direction times "Speed".
    owner->setPosition3D(p + m_direction * zqComponentValue<ZQAttributeFloat, float>(*this, "Speed", 1.0f));
    cocos2d::Vec3 d = m_target->getPosition3D() - p;
    d.normalize();
    // "Magnitude" sets how sharply it turns: 0 keeps the course, 1 heads straight for the target.
    // At 0.5, a course of (1, 0, 0) with the target towards (0, 1, 0) becomes (0.5, 0.5, 0), which
    // is shorter than 1, so the owner also slows in the turn.
    m_direction = m_direction.lerp(d, zqComponentValue<ZQAttributeFloat, float>(*this, "Magnitude", 0.5f));
}

void ZQComponentEvent::onBool(ZQComponent*, ZQBaseAttribute* port, bool value) {
    if (!value) return;
    if (isAttributeNamed(port, "Menu Jump")) {
        ZQScene3DHooks::get().callMenuJump(ZQModelComponentEvent::castFrom(getModel()));
        return;
    }
    if (!isAttributeNamed(port, "Game Over")) return;
    ZQEntityAssetCc* owner = entity();
    ZQScreenScene3D* scene = owner ? owner->screenScene() : nullptr;
    // The check keeps a second signal from ending a game that is already over.
    if (scene && !scene->isGameOver()) scene->gameOver(true);
}
