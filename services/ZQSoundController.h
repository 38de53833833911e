#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace cocos2d {
class MenuItemSprite;
}
class ZQBaseModelSound;

// The mute buttons of one screen: buttons whose action is "kMuteAllSound",
// "kMuteSoundEffects" or "kMuteBackgroundMusic" toggle the settings store's two mute flags
// and show them (selected while muted). Muting effects stops every effect at once; muting
// music has the screen stop its music, which unmuting brings back. The flags are stored
// with the settings store's next save; muting never saves by itself. One per screen, made
// by the screen with itself as owner; main thread only.
class ZQSoundController : public cocos2d::Ref {
public:
    // What the controller needs of its screen.
    class Screen {
    public:
        virtual ~Screen() = default;
        // The screen's buttons with this action key, in menu order.
        virtual std::vector<cocos2d::MenuItemSprite*> buttonsWithAction(const std::string& action) = 0;
        // The screen's music rule; true when a music started.
        virtual bool playBackgroundMusic() = 0;
        // Stops the engine's music track, leaving ZQSound's current music as it is.
        virtual void stopBackgroundMusic() = 0;
    };

    explicit ZQSoundController(Screen* owner);
    ~ZQSoundController() override;

    // Binds the screen's mute buttons to this controller and shows the flags on them; the
    // screen calls it once its buttons exist.
    void setupButtons();

    void muteMusic();
    void unmuteMusic();
    void muteEffects();
    void unmuteEffects();
    // Mute-all buttons selected when both flags are set.
    void refreshAllButtons();

    // The buttons' activations.
    void onMuteAll(cocos2d::Ref* sender);
    void onMuteMusic(cocos2d::Ref* sender);
    void onMuteEffects(cocos2d::Ref* sender);

private:
    using Buttons = std::vector<cocos2d::MenuItemSprite*>;

    // Retains the buttons and binds each to `handler`.
    void adoptButtons(Buttons& list, const std::string& action, void (ZQSoundController::*handler)(cocos2d::Ref*));
    static void releaseButtons(Buttons& list);
    // Shows the state on the buttons without pressing them (no click sound, no press
    // callback of a game button).
    static void showSelected(const Buttons& buttons, bool selected);
    // The music of the first screen model that has one, with that screen's loop flag.
    static bool playFirstScreenMusic();

    Screen* m_owner;
    Buttons m_muteAllButtons;
    Buttons m_muteEffectsButtons;
    Buttons m_muteMusicButtons;   // all three lists retained
    // The music that played when music was muted.
    std::shared_ptr<ZQBaseModelSound> m_mutedMusic;
    bool m_mutedMusicLoop = false;
};
