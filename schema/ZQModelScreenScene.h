#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "model/ZQAttributeDecl.h"
#include "schema/ZQChildList.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelScreen.h"

class ZQAttributeFrameEdgeState;
class ZQAttributePoint;
class ZQAttributeRect;
class ZQModelComponentDeletionThreshold;
class ZQModelComponentForcedMovement;
class ZQModelScreenScene;

// A 2D game world: a screen with the world's physics and gameplay settings and the
// camera's object frame. Keeps its level sections as they are added, and at most one
// forced-movement and one deletion-threshold component, whose values take the place of
// the world's own speed and deletion settings while present.
class ZQBaseModelScreenScene : public ZQModelScreen {
public:
    explicit ZQBaseModelScreenScene(const std::string& name);
    // The copy's sections and components come back with its copied children.
    ZQBaseModelScreenScene(const ZQBaseModelScreenScene& source);

    const cocos2d::Vec2& gravity() const;
    float timeWarp() const;
    // From the forced-movement component when there is one, else the world's own.
    float gameSpeedMin() const;
    float gameSpeedMax() const;
    float speedIncrease() const;
    float friction() const;
    float velocityDrag() const;
    float bounce() const;
    float scoreMultiplier() const;
    // Degrees, clockwise: sections are laid out along the unit vector at minus this angle.
    float gameDirection() const;
    float cameraSmooth() const;
    // From the deletion-threshold component when there is one, else the world's own.
    float backDeletionThreshold() const;
    float sidesDeletionThreshold() const;
    bool alignCameraBorders() const;
    // Fractions of the window: x and width of its width, y and height of its height.
    const cocos2d::Rect& objectFrameRect() const;
    // The state of the frame's top (0), right (1), bottom (2) or left (3) edge; 0 beyond.
    int objectFrameState(int index) const;

    const std::vector<std::shared_ptr<ZQModelLevelSection>>& levelSections() const { return m_sections.items(); }
    std::shared_ptr<ZQModelComponentForcedMovement> forcedMovement() const { return m_forcedMovement; }
    std::shared_ptr<ZQModelComponentDeletionThreshold> deletionThreshold() const { return m_deletionThreshold; }

    // A direct child of the world or of one of its sections.
    bool contains(const std::shared_ptr<ZQModel>& model) const override;
    // The world's own objects, then each section's, in section order.
    std::vector<std::shared_ptr<ZQModelObject>> allObjects() const override;

    // A character of the initial section may also stand in a group of a later section,
    // as the same model; a deep copy makes two of it. This makes such group characters
    // (matched by "Z Depth") the initial section's character again. The last step of a
    // deep copy.
    void shareInitialSectionCharacters();

    // The first world model (registry order) whose "Key" is `key`, or empty; changes
    // nothing.
    static std::shared_ptr<ZQModelScreenScene> findScreenModel(const std::string& key);
    // As findScreenModel; without one, a new world with that key is made and registered.
    // For the game field, which must have a world to run when asked for one by name.
    static std::shared_ptr<ZQModelScreenScene> findOrCreateScreenModel(const std::string& key);

    void notifyChildAdded(const std::shared_ptr<ZQModel>& child) override;
    void notifyChildRemoved(const std::shared_ptr<ZQModel>& child) override;
    void notifyChildChanged(int value) override;
    void copyChildren(const std::shared_ptr<ZQModel>& source, bool deep, bool registerClones, bool silent) override;
    // After the children are read, the first forced-movement and deletion-threshold
    // children count (a child added later replaces them).
    void unpackConnections(ZQPackContext& context) override;

private:
    static const ZQAttributeTable& attributeTable();
    float ownOrComponent(const std::shared_ptr<ZQModel>& component, const char* componentAttribute,
                         const ZQAttributeFloat* own) const;

    ZQAttributePoint* m_gravity = nullptr;
    ZQAttributeFloat* m_timeWarp = nullptr;
    ZQAttributeFloat* m_gameSpeedMin = nullptr;
    ZQAttributeFloat* m_gameSpeedMax = nullptr;
    ZQAttributeFloat* m_speedIncrease = nullptr;
    ZQAttributeFloat* m_friction = nullptr;
    ZQAttributeFloat* m_velocityDrag = nullptr;
    ZQAttributeFloat* m_bounce = nullptr;
    ZQAttributeFloat* m_scoreMultiplier = nullptr;
    ZQAttributeFloat* m_gameDirection = nullptr;
    ZQAttributeFloat* m_cameraSmooth = nullptr;
    ZQAttributeBool* m_alignCameraBorders = nullptr;
    ZQAttributeFloat* m_backDeletionThreshold = nullptr;
    ZQAttributeFloat* m_sidesDeletionThreshold = nullptr;
    ZQAttributeRect* m_objectFrameRect = nullptr;
    ZQAttributeFrameEdgeState* m_objectFrameStates[4] = {};

    std::shared_ptr<ZQModelComponentForcedMovement> m_forcedMovement;
    std::shared_ptr<ZQModelComponentDeletionThreshold> m_deletionThreshold;
    ZQChildList<ZQModelLevelSection, true> m_sections;
};

class ZQModelScreenScene : public ZQBaseModelScreenScene {
    ZQ_MODEL_IDENTITY(ZQModelScreenScene, ZQBaseModelScreenScene)

public:
    explicit ZQModelScreenScene(const std::string& name) : ZQBaseModelScreenScene(name) {}
    ZQModelScreenScene(const ZQModelScreenScene& source) = default;
    static std::shared_ptr<ZQModelScreenScene> create(const std::string& name = "") {
        return zqMakeModel<ZQModelScreenScene>(name);
    }
};
