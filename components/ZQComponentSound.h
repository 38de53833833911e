#pragma once

#include "scene3d/ZQComponent.h"

class ZQSound;

// Plays the sound model "Sound" at "Volume" while its "Enable" input is on. With
// "Overlapping" and without "Looped" each true starts one more copy that ends by itself;
// otherwise the component keeps one sound: a true starts it (again) at the next update, a
// false stops it three updates later (pauses it when looped, so that the next true
// resumes it), and a true in between cancels the stop. The sounds belong to the running
// scene (owner key 1), which pauses and resumes them with itself. Scripts see it as
// "ComponentSound".
class ZQComponentSound : public ZQComponent {
public:
    ZQComponentSound();
    ~ZQComponentSound() override;

    void update(float dt) override;
    void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) override;

    // True from the first start of the kept sound on, until the sound is destroyed.
    bool isPlaying() const { return m_playing; }
    // The kept sound, or null.
    ZQSound* sound() const { return m_sound; }

private:
    ZQSound* m_sound = nullptr;  // owned
    bool m_paused = false;
    bool m_playRequested = false;
    bool m_playing = false;
    // Updates left until a requested stop; -1 when none is pending.
    int m_stopCountdown = -1;
};
