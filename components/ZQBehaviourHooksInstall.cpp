/*
 * Builds a table of lambdas and installs it for the 2D objects, which then create, drive and
 * delete components through it. The create hook hands out a raw pointer, or null when the model
 * yields no component, and the destroy hook deletes it. The update, reset and state hooks use
 * their pointer unchecked, so it must be live.
 */
#include "components/ZQBehaviourHooksInstall.h"

#include "components/ZQComponentHealth.h"
#include "components/ZQComponentMove.h"
#include "game2d/ZQPBehaviours.h"
#include "model/ZQModel.h"
#include "scene3d/ZQComponent.h"

void zqInstallBehaviourHooks() {
    ZQPBehaviourHooks hooks;
    hooks.create = [](const std::shared_ptr<ZQModel>& model, ZQPObject* owner) -> ZQComponent* {
        ZQComponent* component = ZQComponent::createFromModel(model);
        if (component) component->setOwner(owner);
        return component;
    };
    hooks.destroy = [](ZQComponent* component) { delete component; };
    hooks.update = [](ZQComponent* component, float dt) { component->update(dt); };
    hooks.reset = [](ZQComponent* component) { component->reset(); };
    hooks.ownerStateChanged = [](ZQComponent* component) { component->onOwnerStateChanged(); };
    hooks.isEnabled = [](const ZQComponent* component) { return component->isEnabled(); };
    hooks.setEnabled = [](ZQComponent* component, bool enabled, bool copied) {
        // A move component also gets the copied flag, through setActive; for other components the
        // flag is dropped.
        if (auto* move = dynamic_cast<ZQComponentMove*>(component)) move->setActive(enabled, copied);
        else component->setEnabled(enabled);
    };
    hooks.isHealth = [](const ZQComponent* component) { return dynamic_cast<const ZQComponentHealth*>(component) != nullptr; };
    hooks.damage = [](ZQComponent* component, int amount, float delay) {
        // Damage sent to a component that is not a health one is ignored.
        if (auto* health = dynamic_cast<ZQComponentHealth*>(component)) health->takeDamage(amount, delay);
    };
    ZQPBehaviourHooks::set(std::move(hooks));
}
