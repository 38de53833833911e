#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace cocos2d {

using ccSchedulerFunc = std::function<void(float)>;

// `repeat` value of a timer that never stops.
constexpr unsigned int CC_REPEAT_FOREVER = UINT_MAX - 1;

// Runs callbacks on the main thread from the director's frame. Two kinds:
//  - per-frame updates, one per target, in ascending priority (equal priorities in the
//    order they were scheduled);
//  - timers, keyed by (target, key): first run after `delay` seconds (or after `interval`
//    when there is no delay), then every `interval` seconds, `repeat + 1` runs in all
//    (CC_REPEAT_FOREVER: until unscheduled). An interval of 0 runs once per frame.
// Pausing a target holds all its callbacks. Scheduling and unscheduling from inside a
// callback is safe: removals take effect at once, additions from the next frame.
class Scheduler : public Ref {
public:
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler() override;

    // Advances everything by `dt` seconds.
    void update(float dt);

    void schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused, const std::string& key);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay, bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);

    // Per-frame update with a plain callback; a target has at most one (a new one replaces it).
    void schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused);
    // Per-frame update calling target->update(dt).
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
    }

    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    bool isScheduled(const std::string& key, const void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;

    // Pause state belongs to a target while it has callbacks; a target without any is
    // neither paused nor resumed (its next schedule call decides).
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // The key under which a member-function timer is stored.
    static std::string keyForSelector(SEL_SCHEDULE selector);

private:
    struct TargetRecord {
        bool paused = false;
        int liveEntries = 0;
    };
    struct UpdateEntry {
        ccSchedulerFunc callback;
        void* target;
        int priority;
        TargetRecord* record;
        bool dead = false;
    };
    struct TimerEntry {
        ccSchedulerFunc callback;
        void* target;
        std::string key;
        double interval;
        double delay;
        unsigned int repeat;
        unsigned int timesRun = 0;
        double elapsed = 0.0;
        bool waitingForDelay;
        TargetRecord* record;
        bool dead = false;
    };

    TargetRecord* recordFor(void* target, bool paused);
    void kill(UpdateEntry& e);
    void kill(TimerEntry& e);
    void runTimer(TimerEntry& timer, float dt);
    void insertUpdate(UpdateEntry entry);
    void collectGarbage();

    std::vector<UpdateEntry> _updates;
    std::vector<TimerEntry> _timers;
    std::vector<UpdateEntry> _pendingUpdates;
    std::vector<TimerEntry> _pendingTimers;
    std::unordered_map<const void*, std::unique_ptr<TargetRecord>> _records;
    bool _updating = false;
};

}  // namespace cocos2d
