#pragma once

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQModelComponent.h"

// Plays "Sound" at "Volume" on a true on "Enable" and stops it on a false. With
// "Overlapping" and without "Looped" each start is a new one-shot; otherwise one kept
// instance plays, paused rather than stopped when looped.
class ZQModelComponentSound : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentSound, ZQModelComponent)

public:
    explicit ZQModelComponentSound(const std::string& name);
    ZQModelComponentSound(const ZQModelComponentSound& source);
    static std::shared_ptr<ZQModelComponentSound> create(const std::string& name = "Sound") {
        return zqMakeModel<ZQModelComponentSound>(name);
    }

    std::shared_ptr<ZQModelSound> sound() const { return m_sound->value(); }
    float volume() const { return m_volume->value(); }
    bool isLooped() const { return m_looped->value(); }
    bool isOverlapping() const { return m_overlapping->value(); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeSound* m_sound = nullptr;
    ZQAttributeFloat* m_volume = nullptr;
    ZQAttributeBool* m_looped = nullptr;
    ZQAttributeBool* m_overlapping = nullptr;
};
