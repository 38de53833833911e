#pragma once

#include "scene3d/ZQComponent.h"

// Components that only work on signals: a one-hot state machine, a sum or difference of
// two inputs, three numbers joined into a vector, and a randomised periodic timer.

// One output per state: a true on a state's input makes that state's output true and every
// other output false. Starts in its first state.
class ZQComponentState : public ZQComponent {
public:
    void init() override;
    void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) override;
};

// A + B ("kAdd") or A - B ("kSubtract"), emitted on " " at the update after both arrived.
class ZQComponentMath : public ZQComponent {
public:
    void attach(ZQCompound* compound) override;
    void update(float dt) override;
    void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) override;
    void onNumber(ZQComponent* sender, ZQBaseAttribute* port, float value) override;

private:
    float m_a = 0.0f;
    float m_b = 0.0f;
    bool m_receivedA = false;
    bool m_receivedB = false;
    int m_operation = -1;
};

// "inXFloat", "inYFloat", "inZFloat" joined into "out3D", once per step that changed it.
class ZQComponentConverter : public ZQComponent {
public:
    void update(float dt) override;
    void onNumber(ZQComponent* sender, ZQBaseAttribute* port, float value) override;

private:
    cocos2d::Vec3 m_vector;
    bool m_changed = false;
};

// "Timeout" true every "Timer" seconds (spread by its variable value, drawn anew each
// period), and the running time on "Time" every step.
class ZQComponentTimer : public ZQComponent {
public:
    void setModel(const std::shared_ptr<ZQModel>& model) override;
    void update(float dt) override;

private:
    float m_elapsed = 0.0f;
    float m_timeLeft = 0.0f;
};
