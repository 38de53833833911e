#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Layer.h"

class ZQModel;
class ZQModelObjectButton;
class ZQModelScreen;
class ZQPObjectButton;

// A 2D screen built from one screen model: the base of the UI screen (and, later, of the
// 2D game field). It turns the model's placed objects into runtime objects inside one UI
// layer, gives every button an engine menu of its own, binds buttons to operations by
// their "Action" key, runs the opening (0), shown (1) and closing (2) animation phases,
// holds a button's action back until the closing animation has played, and plays the
// screen's background music. Moving a highlight between buttons with keys is here too.
//
// Runtime objects are kept in the order of their models' ids, and objects of equal depth
// keep the order in which they were made: the same data always gives the same order.
class ZQPScreen : public cocos2d::Layer {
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

    // Orders models by id (then identity), so that object order never depends on memory.
    struct ModelOrder {
        bool operator()(const std::shared_ptr<ZQModel>& a, const std::shared_ptr<ZQModel>& b) const;
    };
    using ObjectMap = std::map<std::shared_ptr<ZQModel>, cocos2d::Node*, ModelOrder>;

    // The screen of the running scene (its child with tag 0; over a 3D scene the UI screen
    // laid over it), or null.
    static ZQPScreen* getRunningScreen();

    bool init() override;
    void update(float dt) override;
    void removeFromParent() override;

    // Builds the runtime objects of the screen model (found by key when none was given);
    // with create false only the phase and camera masks are set (the game field makes its
    // objects itself).
    bool createObjects(const std::string& key, bool create);

    // Every button whose model's "Action" is exactly `action`, in menu order.
    std::vector<ZQPObjectButton*> findButtonsByAction(const std::string& action) const;
    ZQPObjectButton* findButtonByAction(const std::string& action) const;
    // The buttons' activation runs `callback` (replacing an earlier binding).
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
    // Leaves this screen for the scene: nothing for null.
    void replaceScene(cocos2d::Scene* scene);

    virtual void stopBackgroundMusic();
    virtual bool playBackgroundMusic();
    virtual void restartObjectAnimations();
    // Key navigation: input 11 presses the highlighted button, 12 to 15 move the
    // highlight up, down, left and right to the nearest button in that direction.
    virtual void pressHighlightedButton();
    virtual void moveHighlight(int inputId);
    virtual void highlightDefaultButton();
    virtual void removeObjectOfModel(const std::shared_ptr<ZQModel>& model);
    // A press of a button that no operation claims: its action waits for the closing
    // animation; presses while closing are ignored.
    virtual void onButtonActivated(ZQPObjectButton* sender);
    virtual void followButtonLink(const std::shared_ptr<ZQModelObjectButton>& model) {}
    virtual std::shared_ptr<ZQModelScreen> findScreenModel(const std::string& key);

    const std::shared_ptr<ZQModelScreen>& screenModel() const { return m_screenModel; }
    cocos2d::Node* uiLayer() const { return m_uiLayer; }
    const ObjectMap& objectsByModel() const { return m_objectsByModel; }
    const std::vector<cocos2d::Node*>& objects() const { return m_objects; }
    // The buttons of the screen's menus, in menu order.
    std::vector<ZQPObjectButton*> buttons() const;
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
    void runPendingExitAction();
    double framesToSeconds(int frames) const;

    std::shared_ptr<ZQModelScreen> m_screenModel;
    ObjectMap m_objectsByModel;
    cocos2d::Node* m_uiLayer = nullptr;
    std::vector<cocos2d::Node*> m_objects;
    int m_phase = kPhaseOpening;
    float m_phaseTime = 0.0f;
    Action m_exitAction;
};
