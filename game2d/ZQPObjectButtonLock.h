#pragma once

#include <functional>
#include <string>

#include "game2d/ZQPObjectButton.h"

class ZQModelObjectLockButton;

// A navigation button (a level or a world) that must be unlocked once, with coins or
// through the store, before it works. Its state is the lock flag of the model's "Name"
// (1 locked, 0 unlocked), saved with the player's lock states. While locked it shows its
// "Locked Image" and a press tries to unlock it; once unlocked it shows its "Image", sets
// the level section the next game field starts from and acts as an ordinary button. With
// "Auto Lock" each use locks it again; with "Auto Follow" an unlock uses it at once.
class ZQPObjectButtonLock : public ZQPObjectButton {
public:
    // How the button reaches the navigator above it: the destination level section.
    struct NavigatorHooks {
        std::function<int()> destination;
        std::function<void(int sectionId)> setDestination;
        // The section after that one in the same world, 0 at the end.
        std::function<int(int sectionId)> nextSection;
    };
    static void setNavigatorHooks(NavigatorHooks hooks);

    ~ZQPObjectButtonLock() override;

    void setModel(const std::shared_ptr<ZQModelObjectButton>& model) override;
    void update(float dt) override;
    void activate() override;

    // Rereads the flag (the lock table was loaded or reset) and rebuilds the pictures.
    void bindLockFlag();
    void rebuildImages();
    // Bought (through the store, or paid with coins): the product id is not compared,
    // since this button asks for one product only.
    void purchaseDidComplete(const std::string& productId);

    bool isLocked() const { return m_lockedShown; }
    std::shared_ptr<ZQModelObjectLockButton> lockModel() const;

private:
    friend class ZQPObjectButton;
    ZQPObjectButtonLock();

    uint8_t lockFlag() const;
    void setLockFlag(uint8_t value);

    bool m_lockedShown = true;
};
