/*
 * Ties an obstacle's named attributes to member pointers and reads its animations and sounds
 * through them. One static table, built on first use, serves every instance, since it holds
 * pointers to members and not to an object. Both constructors pass it on to fill the pointers,
 * which the getters then dereference unchecked.
 */
#include "schema/ZQModelAssetObstacle.h"

#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQAttributeSound.h"

const ZQAttributeTable& ZQBaseModelAssetObstacle::attributeTable() {
    using C = ZQBaseModelAssetObstacle;
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeAnimation>("Idle Animation").bind(&C::m_firstAnimation),
        zqattr::of<ZQAttributeAnimation>("Defeated Animation").bind(&C::m_defeatedAnimation),
        zqattr::of<ZQAttributeSound>("Idle Sound").bind(&C::m_idleSound),
        zqattr::of<ZQAttributeSound>("Death Sound").bind(&C::m_deathSound),
        zqattr::of<ZQAttributeSound>("WakeUp Sound").bind(&C::m_wakeUpSound),
    };
    return table;
}

ZQBaseModelAssetObstacle::ZQBaseModelAssetObstacle(const std::string& name) : ZQModelAsset(name) {
    declareAttributes(this, attributeTable());
}

// Copying only the base leaves this class's own pointers null, so bindAttributes has to set them.
// A defaulted copy would leave them on the source's attributes.
ZQBaseModelAssetObstacle::ZQBaseModelAssetObstacle(const ZQBaseModelAssetObstacle& source) : ZQModelAsset(source) {
    bindAttributes(this, attributeTable());
}

std::shared_ptr<ZQModelAnimation> ZQBaseModelAssetObstacle::idleAnimation() const { return m_firstAnimation->value(); }
std::shared_ptr<ZQModelAnimation> ZQBaseModelAssetObstacle::defeatedAnimation() const {
    return m_defeatedAnimation->value();
}
std::shared_ptr<ZQModelSound> ZQBaseModelAssetObstacle::idleSound() const { return m_idleSound->value(); }
std::shared_ptr<ZQModelSound> ZQBaseModelAssetObstacle::deathSound() const { return m_deathSound->value(); }
std::shared_ptr<ZQModelSound> ZQBaseModelAssetObstacle::wakeUpSound() const { return m_wakeUpSound->value(); }
