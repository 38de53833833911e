#pragma once

#include <memory>
#include <vector>

#include "scene3d/ZQComponent.h"

template <class T>
class ZQJsRoot;

// Re-emits every value that reaches "In" (booleans and raw script values) on "Out" after
// "Delay" seconds, the delay in force when it arrived; a true on "Reset" drops the queue at
// the next update. Queued script values stay rooted until they leave, so the collector
// neither frees nor moves them under the queue.
class ZQComponentDelay : public ZQComponent {
public:
    ZQComponentDelay();
    ~ZQComponentDelay() override;

    void update(float dt) override;
    void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) override;
    void onValue(ZQComponent* sender, ZQBaseAttribute* port, JS::HandleValue value) override;

    size_t queued() const { return m_entries.size(); }

private:
    struct Entry {
        float timeLeft;
        bool plain;  // a boolean kept without a script host
        std::unique_ptr<ZQJsRoot<JS::Value>> value;
    };
    void enqueue(Entry entry);
    void emit(const Entry& entry);

    std::vector<Entry> m_entries;
    bool m_resetPending = false;
};
