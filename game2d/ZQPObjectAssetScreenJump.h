#pragma once

#include <memory>

#include "game2d/ZQPObjectAsset.h"

class ZQModelObjectScreenJump;

// Sends the game to the screen or world connected to the port named by the model's "Name"
// when a living character touches it (at its next update), then returns to rest at the
// update after. "kStartCheckpointJump" continues from the checkpoint instead of rewinding.
class ZQPObjectAssetScreenJump : public ZQPObjectAsset {
public:
    static ZQPObjectAssetScreenJump* create(const std::shared_ptr<ZQModelObjectScreenJump>& model);

    void createBody(b2World* world, bool allowSkip) override;
    void beginContact(ZQPObject* other, b2Contact* contact, bool began) override;
    void setState(int state) override;

private:
    explicit ZQPObjectAssetScreenJump(const std::shared_ptr<ZQModelObjectScreenJump>& model);

    std::shared_ptr<ZQModelObjectScreenJump> m_jump;
};
