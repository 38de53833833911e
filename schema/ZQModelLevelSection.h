#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/ZQAttributeDecl.h"
#include "model/ZQModel.h"
#include "schema/ZQChildList.h"
#include "schema/ZQModelObject.h"

class ZQAttributeBool;
class ZQAttributeFloat;
class ZQModelScene;

// One piece of a world that the game field places after the previous one as the player
// advances: its children are the objects that appear with it; its attributes say from
// which distance of play it may be chosen and how much room it takes. While a game runs
// it counts down a cooldown after being chosen and remembers where it was placed.
class ZQBaseModelLevelSection : public ZQModel {
public:
    explicit ZQBaseModelLevelSection(const std::string& name);
    // Keeps the source's cooldown counter and placement distance; the object list refills
    // from the copied children.
    ZQBaseModelLevelSection(const ZQBaseModelLevelSection& source);

    bool initSection() const;
    bool muted() const;
    bool solo() const;
    float startDistance() const;
    float endDistance() const;
    float width() const;
    // "Play Cooldown" truncated toward zero.
    int playCooldown() const;
    // Each stores the value and reports only a change.
    void setMuted(bool muted);
    void setSolo(bool solo);

    // Whether the game field may choose the section at distance `distance`: never an
    // initial or muted section; a solo section at any distance; otherwise from "Start
    // Distance" up to below "End Distance", or without end while "End Distance" is below 0.
    // With the cooldown test the section must also not be cooling down.
    bool isEligibleAt(float distance, bool testCooldown) const;

    // The placed objects among the children (groups count, their contents do not), in the
    // order they were added; empty past the end.
    std::shared_ptr<ZQModelObject> objectAt(size_t index) const { return m_objects.at(index); }
    const std::vector<std::shared_ptr<ZQModelObject>>& objects() const { return m_objects.items(); }

    int cooldownCounter() const { return m_cooldownCounter; }
    void setCooldownCounter(int counter) { m_cooldownCounter = counter; }
    float placementDistance() const { return m_placementDistance; }
    void setPlacementDistance(float distance) { m_placementDistance = distance; }

    // The first live parent that is exactly a 3D scene model, or empty.
    std::shared_ptr<ZQModelScene> parentScene() const;

    void notifyChildAdded(const std::shared_ptr<ZQModel>& child) override;
    void notifyChildRemoved(const std::shared_ptr<ZQModel>& child) override;
    void notifyChildChanged(int value) override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeBool* m_initSection = nullptr;
    ZQAttributeBool* m_muted = nullptr;
    ZQAttributeBool* m_solo = nullptr;
    ZQAttributeFloat* m_startDistance = nullptr;
    ZQAttributeFloat* m_endDistance = nullptr;
    ZQAttributeFloat* m_width = nullptr;
    ZQAttributeFloat* m_playCooldown = nullptr;

    int m_cooldownCounter = 0;
    float m_placementDistance = 0.0f;
    ZQChildList<ZQModelObject, false> m_objects;
};

class ZQModelLevelSection : public ZQBaseModelLevelSection {
    ZQ_MODEL_IDENTITY(ZQModelLevelSection, ZQBaseModelLevelSection)

public:
    explicit ZQModelLevelSection(const std::string& name) : ZQBaseModelLevelSection(name) {}
    ZQModelLevelSection(const ZQModelLevelSection& source) = default;
    static std::shared_ptr<ZQModelLevelSection> create(const std::string& name = "") {
        return zqMakeModel<ZQModelLevelSection>(name);
    }
    // The model as a level section when it is exactly one, else empty.
    static std::shared_ptr<ZQModelLevelSection> fromModel(const std::shared_ptr<ZQModel>& model) {
        return castFrom(model);
    }
};

// Sections are always looked up by their exact class.
template <>
struct ZQExactTypeQuery<ZQModelLevelSection> : std::true_type {};
