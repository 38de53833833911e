#pragma once

#include <memory>

#include "game2d/ZQPObjectAsset.h"

class ZQModelObjectGatekeeper;

// Lets "Passed Amount" characters through and removes every further character that
// touches it. The count is never reset; a restart of the field builds a new gatekeeper.
class ZQPObjectAssetGatekeeper : public ZQPObjectAsset {
public:
    static ZQPObjectAssetGatekeeper* create(const std::shared_ptr<ZQModelObjectGatekeeper>& model);

    int passedCount() const { return m_passedCount; }
    void createBody(b2World* world, bool allowSkip) override;
    void beginContact(ZQPObject* other, b2Contact* contact, bool began) override;

private:
    explicit ZQPObjectAssetGatekeeper(const std::shared_ptr<ZQModelObjectGatekeeper>& model);

    std::shared_ptr<ZQModelObjectGatekeeper> m_gatekeeper;
    int m_passedCount = 0;
};
