#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "game2d/ZQPInputController.h"
#include "services/ZQSoundController.h"

namespace cocos2d {
class MenuItem;
}  // namespace cocos2d
class ZQModel;
class ZQModelAssetPowerup;
class ZQModelObjectButton;
class ZQModelScreen;
class ZQPObjectButton;
class ZQPObjectCharacterSelector;
class ZQPScreenScene;

// A 2D screen built from one screen model: the base of the UI screen and of the 2D game
// field. It turns the model's placed objects into runtime objects inside one UI
// layer, gives every button an engine menu of its own, binds buttons to operations by
// their "Action" key, runs the opening (0), shown (1) and closing (2) animation phases,
// holds a button's action back until the closing animation has played, plays the screen's
// background music (its mute buttons belong to its sound controller) and shows banner and
// interstitial ads at the screen model's frequencies. Moving a highlight between buttons
// with keys is here too.
//
// Runtime objects are kept in the order of their models' ids, and objects of equal depth
// keep the order in which they were made: the same data always gives the same order.
class ZQPScreen : public cocos2d::Layer, public ZQSoundController::Screen {
public:
    using Action = std::function<void()>;
    using ButtonCallback = std::function<void(ZQPObjectButton*)>;
    static constexpr int kMenuTag = 100;
    static constexpr int kUiLayerZOrder = 2000;
    static constexpr int kScreenTag = 0;
    // The UI screen shown over a 3D scene.
    static constexpr int kOverlayTag = 666;
    // Phases of the screen's object animations.
    static constexpr int kPhaseOpening = 0;
    static constexpr int kPhaseShown = 1;
    static constexpr int kPhaseClosing = 2;
    // Key-navigation input ids: press the highlighted button, move the highlight towards
    // greater y, smaller y, smaller x, greater x.
    static constexpr int kInputPress = ZQPInputController::kInputPress;
    static constexpr int kInputUp = ZQPInputController::kInputUp;
    static constexpr int kInputDown = ZQPInputController::kInputDown;
    static constexpr int kInputLeft = ZQPInputController::kInputLeft;
    static constexpr int kInputRight = ZQPInputController::kInputRight;

    // Orders models by id (then identity), so that object order never depends on memory.
    struct ModelOrder {
        bool operator()(const std::shared_ptr<ZQModel>& a, const std::shared_ptr<ZQModel>& b) const;
    };
    using ObjectMap = std::map<std::shared_ptr<ZQModel>, cocos2d::Node*, ModelOrder>;

    // The screen of the running scene (its child with tag 0; over a 3D scene the UI screen
    // laid over it), or null.
    static ZQPScreen* getRunningScreen();
    // The input controller's key navigation (its hook, installed as the first screen is
    // made): presses or moves the highlight of the running screen; nothing without one.
    static void navigateRunningScreen(int inputId);
    // The input controller's back key (its hook, installed with the navigation hook).
    static void backKeyOfRunningScreen();
    // The input controller's button keys (its hook, installed with the navigation hook):
    // key-down presses the button of the running screen bound to the key, key-up lets it go
    // and activates it. Whether a button took the key.
    static bool pressButtonOfKey(int engineKeyCode, bool down);

    bool init() override;
    void update(float dt) override;
    // Taken away: the screen starts leaving.
    void removeFromParent() override;
    // The first drawing lets presses in.
    void visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) override;

    // Presses (a touch on a button, Enter on the highlighted one, a button's own key) reach
    // a screen once it has been drawn and until it starts leaving: a press that comes
    // earlier was aimed at what the window showed then, one that comes later at the screen
    // that takes its place. Either way it does not act here.
    bool takesPresses() const { return m_drawn && !m_leaving; }
    // The same for the press being handled now: it must also have been made once the screen
    // was on the window (a quick second click or key press made while the screen was still
    // being drawn was aimed at the one before, and is logged as passed over).
    bool takesCurrentPress() const;
    // The screen is on its way out (retired, replaced, taken away), and the screens laid
    // over it with it: from now on they ignore presses, and a touch held on one of their
    // buttons is let go of without acting.
    void startLeaving();
    bool isLeaving() const { return m_leaving; }
    // Entering the running scene counts an ad request.
    void onEnter() override;

    // Builds the runtime objects of the screen model (found by key when none was given);
    // with create false only the phase and camera masks are set (the game field makes its
    // objects itself).
    bool createObjects(const std::string& key, bool create);

    // Every button whose model's "Action" is exactly `action`, in menu order.
    std::vector<ZQPObjectButton*> findButtonsByAction(const std::string& action) const;
    ZQPObjectButton* findButtonByAction(const std::string& action) const;
    // The buttons' activation runs `callback` (replacing an earlier binding), unless the
    // screen has started leaving.
    void bindButtonAction(const std::string& action, const std::function<void(ZQPObjectButton*)>& callback);
    // The buttons' press and release run the two callbacks.
    void bindInputControllerAction(const std::string& action, ButtonCallback press, ButtonCallback release);

    // Runs the action after the closing animation ("Close Animation Frames"; at once when
    // below 1) and enters the closing phase.
    void runExitAnimation(Action action);
    void setPhase(int phase);
    int phase() const { return m_phase; }
    void setUiVisible(bool visible);
    void hideUiChildren();
    // Leaves this screen for the scene. The banner is hidden when the next scene's screen
    // shows none. Null (the navigator could build nothing, as for a world whose data it
    // refused): this screen stays, and one that was closing towards that place shows again.
    void replaceScene(cocos2d::Scene* scene);

    void stopBackgroundMusic() override;
    bool playBackgroundMusic() override;
    std::vector<cocos2d::MenuItemSprite*> buttonsWithAction(const std::string& action) override;
    virtual void restartObjectAnimations();
    // Key navigation: input 11 presses the highlighted button, 12 to 15 move the
    // highlight up, down, left and right to the nearest button in that direction.
    virtual void pressHighlightedButton();
    // Whether the player can see and press the button: enabled, and shown with all its
    // parents. Only such buttons take the highlight or a key.
    static bool isPressable(const cocos2d::MenuItem& item);
    virtual void moveHighlight(int inputId);
    virtual void highlightDefaultButton();
    virtual void removeObjectOfModel(const std::shared_ptr<ZQModel>& model);
    // A press of a button that no operation claims: when its link leads somewhere, the
    // screen follows it after the closing animation; presses while closing, and presses of
    // buttons that lead nowhere, are ignored (the screen never closes for nothing).
    virtual void onButtonActivated(ZQPObjectButton* sender);
    virtual void followButtonLink(const std::shared_ptr<ZQModelObjectButton>& model) {}
    // Whether followButtonLink opens something for the button.
    virtual bool canFollowButtonLink(const std::shared_ptr<ZQModelObjectButton>& model) const { return false; }
    // A powerup button: on a running game field the powerup is used (an "Unlimited Use"
    // button always, else one unit of the inventory when there is one); then the button
    // starts its refill. Other senders: nothing.
    void onPowerupButton(ZQPObjectButton* sender);
    // A purchase button buys by its "Purchase Method": "kInAppPurchase" through the store
    // (nothing without a "Store Identifier"), "kRewardedVideos" for a rewarded video, else
    // with coins. Other senders: nothing.
    void onPurchaseButton(ZQPObjectButton* sender);
    virtual std::shared_ptr<ZQModelScreen> findScreenModel(const std::string& key);

    // Ads: one banner and one interstitial request per call, shown at the model's
    // frequencies; nothing once the player removed the ads.
    virtual void updateAdsVisibility();
    virtual bool shouldShowBanner();
    virtual void onRemoveAdsPurchase();
    virtual void hideAds();
    // The next ad request skips its interstitial count (the game went to the background).
    void skipNextInterstitialAd() { m_skipNextInterstitial = true; }
    void hideBannerWithLog();
    // A coin powerup adds its rewards to the global scores (and to the running world's,
    // when that is another entry) and saves; other powerups do nothing here.
    virtual void activatePowerup(const std::shared_ptr<ZQModelAssetPowerup>& powerup, bool aboveCharacter);
    virtual void showGameServices(ZQPObjectButton* sender);
    void onRestorePurchases(ZQPObjectButton* sender);
    // The game field this screen lies over, or null.
    virtual ZQPScreenScene* getGameField() const;
    // A screen laid over this one (a game field's overlay) hides this screen's UI.
    void addUiOverlay(ZQPScreen* overlay);
    // Takes this screen away from over its parent and shows the parent again.
    virtual void closeOverlay();

    const std::shared_ptr<ZQModelScreen>& screenModel() const { return m_screenModel; }
    cocos2d::Node* uiLayer() const { return m_uiLayer; }
    const ObjectMap& objectsByModel() const { return m_objectsByModel; }
    const std::vector<cocos2d::Node*>& objects() const { return m_objects; }
    // The buttons of the screen's menus, in menu order.
    std::vector<ZQPObjectButton*> buttons() const;
    // The screen's first character selector, or null.
    ZQPObjectCharacterSelector* characterSelector() const;
    // The nodes of the screen's object table (keyed by model) whose model "Name" is that
    // name, in table order.
    std::vector<cocos2d::Node*> findObjects(const std::string& name) const;
    float phaseTime() const { return m_phaseTime; }

protected:
    explicit ZQPScreen(std::shared_ptr<ZQModelScreen> model);
    ~ZQPScreen() override;

    // Places a runtime object: a child of the UI layer at its model's depth, kept in the
    // object map and list.
    void placeObject(const std::shared_ptr<ZQModel>& model, cocos2d::Node* node, int zDepth);
    std::vector<cocos2d::Node*>& mutableObjects() { return m_objects; }
    ObjectMap& mutableObjectsByModel() { return m_objectsByModel; }

private:
    void createButtons(std::vector<std::shared_ptr<ZQModelObjectButton>> models);
    // Sends each button's presses to its handler by the class of its model.
    void bindButtonRoutes();
    void runPendingExitAction();
    // Back from closing towards a scene that could not be built.
    void stayAfterRefusedScene();
    double framesToSeconds(int frames) const;
    // The screen's menus take touches exactly while the screen takes presses.
    void applyPressState();

    std::shared_ptr<ZQModelScreen> m_screenModel;
    ObjectMap m_objectsByModel;
    cocos2d::Node* m_uiLayer = nullptr;
    bool m_skipNextInterstitial = false;
    ZQSoundController* m_soundController = nullptr;
    std::vector<cocos2d::Node*> m_objects;
    int m_phase = kPhaseOpening;
    // The first frame that showed the screen, counted as the input frames count it.
    uint64_t m_firstFrameShown = 0;
    float m_phaseTime = 0.0f;
    Action m_exitAction;
    bool m_drawn = false;
    bool m_leaving = false;
};
