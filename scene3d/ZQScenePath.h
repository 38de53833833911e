#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/3d/Sprite3D.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

class ZQEntityCc;
class ZQModel;
class ZQModelLevelSection;
class ZQScreenScene3D;

// One segment of a sector: a cubic Bezier between two borders.
struct ZQPathSegment {
    float length = 0.0f;  // of its 11-sample polyline
    int32_t shapeKind = 0;  // "Draw Shape" of its far border: kStrip 0 .. kInherited 5
    std::shared_ptr<ZQModel> texture;  // "Texture" of its far border
};

// One level section laid on the path, in world space (scene units).
struct ZQPathSector {
    int32_t key = 0;
    float length = 0.0f;
    float start = 0.0f;
    std::vector<cocos2d::Vec3> controlPoints;  // four per segment
    std::vector<cocos2d::Vec3> samples;  // eleven per segment
    std::vector<cocos2d::Mat4> borderTransforms;  // each segment's start border, then the last
    std::vector<ZQPathSegment> segments;
    float segmentT = 0.0f;
    cocos2d::Node* node = nullptr;  // the section's entities live under it
    uint32_t currentSegment = 0;
    std::shared_ptr<ZQModelLevelSection> section;
};

// The plane screen points are dropped onto: through `point`, facing `normal`.
struct ZQPathPlane {
    cocos2d::Vec3 normal;
    cocos2d::Vec3 point;
};

// The endless track of a 3D scene, laid at run time from the scene's level sections. Each
// section's borders become a chain of cubic Bezier segments in world space (a sector) at
// the running section space, which then moves on to the section's exit so that the next
// section's entry lands on it. As the path position advances (by the scene's speed, or
// with the scene's first actor) sections are added ahead while the track ahead is shorter
// than the scene's "Adding Threshold", and the oldest sector is dropped once it lies
// "Deletion Threshold" behind; its entities go as they leave the camera's view. Sector
// keys start at 1 and are never reused; 0 means global.
//
// Its questions (anchor, position of an entity on the path, size, tangent, plane) serve
// the camera, the scene and scripts. An engine node under the scene that draws nothing.
class ZQScenePath : public cocos2d::Sprite3D {
public:
    static ZQScenePath* create(ZQScreenScene3D* scene, const std::vector<std::shared_ptr<ZQModelLevelSection>>& sections);

    // Lays the first section (the navigator's destination section when it names one).
    void start();
    ~ZQScenePath() override;
    // One step: let go of the emptied nodes of dropped sectors, advance, add one section
    // ahead, turn the anchor, drop one sector behind.
    void update(float dt) override;

    void addLevelSection(const std::shared_ptr<ZQModelLevelSection>& section, bool isFirst);
    // Queued (one per step) or at once; muted sections are refused with a log line.
    void addLevelSectionByName(const std::string& name, bool queue);
    // Drops the oldest sector now.
    void purgeLevel();

    float pathPosition() const { return m_pathPosition; }
    void setPathPosition(float position) { m_pathPosition = position; }
    bool autoPositionUpdate() const { return m_autoPositionUpdate; }
    void setAutoPositionUpdate(bool update) { m_autoPositionUpdate = update; }
    const cocos2d::Vec3& anchorPosition() const { return m_anchorPosition; }
    const cocos2d::Quaternion& anchorRotationQuat() const { return m_anchorRotation; }
    float distanceAhead() const { return m_distanceAhead; }

    // The point and rotation of the path at a distance; false (nothing set) when no
    // sector holds it. Keeping level looks horizontally.
    bool anchorAtPosition(float distance, bool keepLevel, cocos2d::Vec3* position, cocos2d::Quaternion* rotation) const;
    // The entity's distance along the path: over the whole path when global or for a
    // global entity, else within its own sector (0 with a log line when that is gone).
    float positionOnPath(const ZQEntityCc* entity, bool global) const;
    // The distance along the whole path of the path point nearest to a world position.
    float projectOnPath(const cocos2d::Vec3& position) const;
    cocos2d::Vec2 pathSize() const;
    cocos2d::Vec3 pathTangent() const;
    ZQPathPlane pathPlane() const;

    std::string currentLevelName() const;
    int currentSectorKey() const;
    bool containsSector(int key) const;
    std::string sectorLevelName(int key) const;
    cocos2d::Node* sectorNode(int key) const;
    // Null after the log line "[ZQScenePath] Warning, Sector Not Found".
    ZQPathSector* sectorForKey(int key);
    bool containsSectorNode(const cocos2d::Node* node) const;
    int sectorKeyOfNode(const cocos2d::Node* node) const;

    const std::vector<ZQPathSector>& sectors() const { return m_sectors; }
    uint32_t currentSector() const { return m_currentSector; }
    const std::vector<std::shared_ptr<ZQModelLevelSection>>& sections() const { return m_sections; }
    const std::list<std::shared_ptr<ZQModelLevelSection>>& queuedSections() const { return m_queuedSections; }
    const cocos2d::Mat4& sectionSpace() const { return m_sectionSpace; }

private:
    ZQScenePath(ZQScreenScene3D* scene, const std::vector<std::shared_ptr<ZQModelLevelSection>>& sections);
    void advanceSectionSpace(const ZQModelLevelSection& section, int borderType);
    float buildSector(const std::shared_ptr<ZQModelLevelSection>& section, cocos2d::Node** node);
    void addNextSection();
    void chooseNextSection();
    void ensureActor();
    cocos2d::Vec3 anchorPoint(float distance);
    void removeOldestSector();
    // A dropped sector's node stays while the scene keeps entities of its section in view,
    // and leaves the scene once it holds none: an endless run leaves no nodes behind.
    void releaseEmptiedNodes();
    cocos2d::Mat4 borderTransform(const ZQModel& border, bool withScale) const;

    bool m_autoPositionUpdate = true;
    std::vector<ZQPathSector> m_sectors;
    uint32_t m_currentSector = 0;
    int32_t m_nextSectionKey = 1;
    ZQScreenScene3D* m_scene = nullptr;
    float m_distanceAhead = 0.0f;
    float m_addingThreshold = 0.0f;
    float m_pathPosition = 0.0f;
    float m_previousPathPosition = 0.0f;
    cocos2d::Vec3 m_anchorPosition;
    cocos2d::Vec3 m_previousAnchorPosition;
    cocos2d::Quaternion m_anchorRotation;
    std::vector<std::shared_ptr<ZQModelLevelSection>> m_sections;
    std::vector<std::shared_ptr<ZQModelLevelSection>> m_mutedSections;
    std::list<std::shared_ptr<ZQModelLevelSection>> m_queuedSections;
    cocos2d::Mat4 m_sectionSpace;
    // Nodes of dropped sectors, retained until they leave the scene.
    std::vector<cocos2d::Node*> m_droppedNodes;
};
