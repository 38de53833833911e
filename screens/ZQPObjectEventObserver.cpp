/*
 * Waits for the one event its model names and then leads to the target screen. Each update
 * resolves the target, finds the screen being watched and tests the condition of the event type;
 * fire then plays that screen's exit animation and moves on. gameField decides the route for all
 * of these: over a 2D game field the overlay and the navigator's ports are used, otherwise the
 * current UI screen and the model's own port. Timeout, play-count and last-scene events clear
 * m_armed and act at most once per arming, while game over and score limits leave it set.
 */
#include "screens/ZQPObjectEventObserver.h"


#include "common/ZQLog.h"
#include "game2d/ZQModelValues.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelObjectEventObserver.h"
#include "schema/ZQModelScreen.h"
#include "screens/ZQPScreenNavigator.h"
#include "screens/ZQPScreenRunner.h"
#include "screens/ZQPScreenScene.h"
#include "screens/ZQPScreenUi.h"
#include "screens/ZQPortTarget.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQScoreStore.h"

namespace {

// Modes handed to runAfterExitAnimation, telling it what to do with the world behind the screen.
constexpr int kPauseWorld = 0;
constexpr int kResumeWorld = 1;

enum class Source { kCurrent, kGlobal };
enum class Field { kDistance, kPoints, kCoins };
enum class Value { kCurrent, kTotal, kBest };

struct ScoreLimit {
    const char* eventType;
    Source source;
    Field field;
    Value value;
    const char* logLine;
};

// Event types must match the model's text exactly. Distance and points are read from the current
// entry, coins from the global one. A type found in no row does nothing.
const ScoreLimit kScoreLimits[] = {
    {"kScoreSessionDistance", Source::kCurrent, Field::kDistance, Value::kCurrent,
     "[ZQPObjectEventObserver] an event observer got session distance limit"},
    {"kScoreSessionPoints", Source::kCurrent, Field::kPoints, Value::kCurrent,
     "[ZQPObjectEventObserver] an event observer got session points limit"},
    {"kScoreSessionCoins", Source::kGlobal, Field::kCoins, Value::kCurrent,
     "[ZQPObjectEventObserver] an event observer got session coins limit"},
    {"kScoreTotalDistance", Source::kCurrent, Field::kDistance, Value::kTotal,
     "[ZQPObjectEventObserver] an event observer got total distance limit"},
    {"kScoreTotalPoints", Source::kCurrent, Field::kPoints, Value::kTotal,
     "[ZQPObjectEventObserver] an event observer got total points limit"},
    {"kScoreTotalCoins", Source::kGlobal, Field::kCoins, Value::kTotal,
     "[ZQPObjectEventObserver] an event observer got total coins limit"},
    {"kScoreBestDistance", Source::kCurrent, Field::kDistance, Value::kBest,
     "[ZQPObjectEventObserver] an event observer got best distance limit"},
    {"kScoreBestPoints", Source::kCurrent, Field::kPoints, Value::kBest,
     "[ZQPObjectEventObserver] an event observer got best points limit"},
    {"kScoreBestCoins", Source::kGlobal, Field::kCoins, Value::kBest,
     "[ZQPObjectEventObserver] an event observer got best coins limit"},
};

// Scores are compared as floats, which hold whole numbers exactly only up to 16777216; larger ones
// may be rounded.
template <class R>
float pick(const R& record, Value value) {
    switch (value) {
        case Value::kTotal: return static_cast<float>(record.total);
        case Value::kBest: return static_cast<float>(record.best);
        default: return static_cast<float>(record.current);
    }
}

float scoreValue(const ScoreLimit& limit) {
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    const ZQScoreEntry& entry = limit.source == Source::kGlobal ? scores.entry("") : scores.currentEntry();
    switch (limit.field) {
        case Field::kDistance: return pick(entry.distance, limit.value);
        case Field::kPoints: return pick(entry.points, limit.value);
        default: return pick(entry.coins, limit.value);
    }
}

}  // namespace

ZQPObjectEventObserver* ZQPObjectEventObserver::create(const std::shared_ptr<ZQModelObjectEventObserver>& model) {
    auto* observer = new ZQPObjectEventObserver();
    observer->setModel(model);
    // The caller gets no reference of its own and must retain the observer to keep it.
    observer->autorelease();
    return observer;
}

void ZQPObjectEventObserver::setModel(const std::shared_ptr<ZQModelObjectEventObserver>& model) {
    m_model = model;
    // The model's time is in milliseconds, the countdown in seconds: 2500 gives 2.5.
    m_remaining = model ? static_cast<float>(model->time()) / 1000.0f : 0.0f;
}

// A UI screen takes precedence: while one is shown the answer is null, even if the navigator has a
// game field.
ZQPScreenScene* ZQPObjectEventObserver::gameField() {
    if (ZQPScreenRunner::getInstance()->uiScreen()) return nullptr;
    return ZQPScreenNavigator::getInstance().getGameField();
}

std::shared_ptr<ZQModel> ZQPObjectEventObserver::target() const {
    if (gameField()) return zqPortTarget(ZQPScreenNavigator::getInstance().uiPort(m_model->name()));
    return zqPortTarget(m_model->port(), true);
}

// Over a game field the target only has to exist; the destination itself is followed by port name
// once the animation ends.
void ZQPObjectEventObserver::fire(const std::shared_ptr<ZQModel>& target) {
    if (!target) return;
    const bool pauseWorld = zqAttributeValue<ZQAttributeBool>(*m_model, "Pause Current World", true);
    if (ZQPScreenScene* field = gameField()) {
        // Over a game field the field leads from its overlay, as it does for the overlay's
        // buttons: the port of the observer's name opens the next overlay.
        ZQPScreenUi* overlay = field->overlayScreen();
        // Game-over and score checks can call again on later updates, so an overlay already
        // closing is left alone.
        if (!overlay || overlay->phase() == ZQPScreen::kPhaseClosing) return;
        const std::string port = m_model->name();
        // Keeps the field alive until the callback releases it. The callback captures copies and
        // not the observer, which may be gone by then.
        field->retain();
        overlay->runExitAnimation([field, port, pauseWorld] {
            // Tested after the animation, since the game can end while it plays; a finished game
            // is not paused.
            if (pauseWorld && !field->isGameOver()) field->applyPauseChange(true);
            field->followOverlayPort(port);
            field->release();
        });
        return;
    }
    ZQPScreenUi* screen = ZQPScreenRunner::getInstance()->uiScreen();
    if (!screen) return;
    screen->runAfterExitAnimation(target, pauseWorld ? kPauseWorld : kResumeWorld);
}

bool ZQPObjectEventObserver::reachedLastSection() const {
    const int destination = ZQPScreenNavigator::getInstance().getDestinationId();
    if (destination < 1) return false;
    auto section = ZQModelController::getInstance()->modelById<ZQModelLevelSection>(destination);
    auto world = section ? section->parent() : nullptr;
    if (!world) return false;
    // The sections of the same world are walked in the controller's order. With sections 4, 5 and
    // 6, destination 5 is met and then 6 answers false; destination 6 ends the loop with true.
    bool met = false;
    for (const auto& other : ZQModelController::getInstance()->modelsOfType<ZQModelLevelSection>()) {
        if (other->parent() != world) continue;
        if (met) return false;
        if (other == section) met = true;
    }
    return met;
}

void ZQPObjectEventObserver::update(float dt) {
    if (!m_armed || !m_model) return;
    const std::string& type = m_model->eventType();
    auto target = this->target();
    // A review request goes on without a target because it only counts the play.
    if (!target && type != "kRequestReview") return;
    ZQPScreenScene* field = gameField();
    ZQPScreenUi* screen = field ? field->overlayScreen() : ZQPScreenRunner::getInstance()->uiScreen();
    // Without a screen nothing is tested and m_armed stays set, so one-time checks wait and the
    // timeout stands still.
    if (!screen) return;
    if (type == "kGameOver") {
        ZQScreenScene3D* scene = ZQPScreenRunner::getInstance()->scene3D();
        if (field ? field->isGameOver() : scene && scene->isGameOver()) {
            zqLog("[ZQPObjectEventObserver] Got Game OVER in observer");
            fire(target);
        }
    } else if (type == "kSecondPlay" || type == "kRequestReview") {
        // Disarmed before the test, so one showing adds one play whether or not it redirects.
        m_armed = false;
        const std::string key = screen->screenModel() ? screen->screenModel()->key() : std::string();
        ZQPSettingsController* settings = ZQPSettingsController::getInstance();
        const int count = settings->getScreenPlayedCount(key);
        // The count is read before this play is added. With a setting of 1, a count of 0 does not
        // redirect and becomes 1; the next time 1 <= 1 does.
        const float plays = zqAttributeValue<ZQAttributeFloat>(*m_model, "Plays Before Redirect", 1.0f);
        // A review is asked of the store, which the desktop does not have.
        if (type == "kSecondPlay" && plays <= static_cast<float>(count)) fire(target);
        settings->incrementScreenPlayedCount(key);
    } else if (type == "kLastScene") {
        m_armed = false;
        if (reachedLastSection()) {
            zqLog("[ZQPObjectEventObserver] Got \"Last Scene\" event in observer");
            fire(target);
        }
    } else if (type == "kTimeout") {
        // With 2.5 seconds left and steps of 1, the third step reaches -0.5 and fires.
        m_remaining -= dt;
        if (m_remaining <= 0.0f) {
            m_armed = false;
            fire(target);
        }
    } else {
        const float limit = zqAttributeValue<ZQAttributeFloat>(*m_model, "Limit Number", 1000.0f);
        for (const ScoreLimit& score : kScoreLimits) {
            if (type != score.eventType) continue;
            // Reaching the limit exactly is enough: 1000 meets a limit of 1000.
            if (scoreValue(score) >= limit) {
                zqLog("%s", score.logLine);
                fire(target);
            }
            break;
        }
    }
}
