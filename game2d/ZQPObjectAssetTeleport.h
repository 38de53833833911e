#pragma once

#include <memory>
#include <vector>

#include "game2d/ZQPObjectAsset.h"

class ZQModelObjectTeleport;

// A teleport sends a character that enters it to the other teleports of its group that lie
// within its search radius: the game field builds the character again at each of them after
// the next physics step, and the one that entered is removed (unless the model keeps it).
// A partner that receives a copy stops taking characters in, so the copy is not sent back.
//
// A traveller is sent once per entry: a teleport that keeps its traveller forgets it after
// the send, so the character is not copied again at every frame while it stays inside.
class ZQPObjectAssetTeleport : public ZQPObjectAsset {
public:
    static ZQPObjectAssetTeleport* create(const std::shared_ptr<ZQModelObjectTeleport>& model);

    float groupId() const;
    ZQPObjectAsset* traveller() const { return m_traveller; }
    // The teleports of a group among the children of `layer`, in child order.
    static std::vector<ZQPObjectAssetTeleport*> teleportsInGroup(cocos2d::Node* layer, float groupId);

    void update(float dt) override;
    void setState(int state) override;
    void createBody(b2World* world, bool allowSkip) override;
    void beginContact(ZQPObject* other, b2Contact* contact, bool began) override;

private:
    explicit ZQPObjectAssetTeleport(const std::shared_ptr<ZQModelObjectTeleport>& model);
    ~ZQPObjectAssetTeleport() override;
    void send();
    void forgetTraveller();

    std::shared_ptr<ZQModelObjectTeleport> m_teleport;
    ZQPObjectAsset* m_traveller = nullptr;
};
