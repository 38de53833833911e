/*
 * Lays level sections end to end as Bezier sectors in front of a moving anchor and drops those
 * left behind. m_sectionSpace is the transform at which the next section goes; addLevelSection()
 * moves it to the section's entry, builds the sector and moves it on to the exit. update() drives
 * the rest: it advances the path position, lays a section when too little path is ahead and
 * removes the oldest sector. The queries read the sectors, and some rely on the current sector and
 * segment that anchorPoint() tracks.
 */
#include "scene3d/ZQScenePath.h"

#include <algorithm>
#include <limits>
#include <new>
#include <random>

#include "common/ZQLog.h"
#include "engine/base/RandomHelper.h"
#include "scene3d/ZQEntityCc.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/ZQScene3DHooks.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelAssetActor.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelLevelBorder.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelSpriteContainer.h"
#include "schema/ZQSchemaHooks.h"

namespace {

constexpr float kUnits = 50.0f;

// Gives the position in the table, which is stored as the segment's shapeKind, so reordering the
// names changes the stored values. An unknown name gives 0, the same as "kStrip".
int shapeKindOf(const std::string& shape) {
    static const char* const kinds[] = {"kStrip", "kCylinder", "kCubeInside", "kCubeOutside", "kNone", "kInherited"};
    for (int i = 0; i < 6; ++i)
        if (shape == kinds[i]) return i;
    return 0;
}

std::vector<std::shared_ptr<ZQModelLevelBorder>> bordersOf(const ZQModelLevelSection& section) {
    std::vector<std::shared_ptr<ZQModelLevelBorder>> borders;
    for (const auto& child : section.children())
        if (auto border = ZQModelLevelBorder::castFrom(child)) borders.push_back(border);
    return borders;
}

bool isEligible(const ZQModelLevelSection& section) {
    // The counter is compared with <= 0 because chooseNextSection() lowers all sections together
    // and can take some below zero.
    return !section.muted() && !section.initSection() && section.cooldownCounter() <= 0;
}

// The distance from the sector's start to the start of segment number count: lengths 40 and 60
// with count 1 give 40.
float sumOfLengths(const ZQPathSector& sector, uint32_t count) {
    float sum = 0.0f;
    for (uint32_t i = 0; i < count && i < sector.segments.size(); ++i) sum += sector.segments[i].length;
    return sum;
}

cocos2d::Vec3 segmentPoint(const ZQPathSector& sector, uint32_t segment, float t) {
    // Each segment has four control points of its own, so segment 2 starts at index 8. The segment
    // must exist; t is not clamped.
    const cocos2d::Vec3* p = &sector.controlPoints[segment * 4];
    return bezierPoint(t, p[0], p[1], p[2], p[3]);
}

}  // namespace

ZQScenePath* ZQScenePath::create(ZQScreenScene3D* scene,
                                 const std::vector<std::shared_ptr<ZQModelLevelSection>>& sections) {
    auto* path = new (std::nothrow) ZQScenePath(scene, sections);
    if (!path) return nullptr;
    path->init();
    // The path is autoreleased, so a caller that keeps it has to retain it.
    path->autorelease();
    return path;
}

ZQScenePath::ZQScenePath(ZQScreenScene3D* scene, const std::vector<std::shared_ptr<ZQModelLevelSection>>& sections)
    : m_scene(scene) {
    if (scene && scene->sceneModel()) m_addingThreshold = static_cast<float>(scene->sceneModel()->addingThreshold());
    for (const auto& section : sections) {
        if (!section) continue;
        // Muted sections are never laid; they are kept only so that asking for one by
        // name can say why nothing happens.
        if (section->muted()) {
            m_mutedSections.push_back(section);
            continue;
        }
        // The counter lives in the model, so a value left by an earlier path would otherwise hold
        // the section back.
        section->setCooldownCounter(0);
        m_sections.push_back(section);
    }
}

cocos2d::Mat4 ZQScenePath::borderTransform(const ZQModel& border, bool withScale) const {
    const auto& entity = static_cast<const ZQModelLevelBorder&>(border);
    const cocos2d::Vec3 pathRotation =
        m_scene && m_scene->sceneModel() ? m_scene->sceneModel()->pathRotation() : cocos2d::Vec3();
    cocos2d::Mat4 transform;
    // Model positions are scaled by 50: a z of 2 becomes 100.
    cocos2d::Mat4::createTranslation(entity.position() * kUnits, &transform);
    transform.rotate(quaternionFromRotationAngles(entity.rotation()) * quaternionFromRotationAngles(pathRotation));
    // Chaining sections leaves the scale out, otherwise a border's size would multiply into every
    // later section. The curve and the path size use it.
    if (withScale) transform.scale(entity.scale().x, entity.scale().y, entity.scale().z);
    return transform;
}

void ZQScenePath::start() {
    // Does nothing once a sector is laid or a section is queued, nor without sections.
    if (!m_sectors.empty() || !m_queuedSections.empty() || m_sections.empty()) return;
    const ZQSchemaHooks& shell = ZQSchemaHooks::get();
    const int destination = shell.callDestinationSectionId();
    // An id of 0 means no destination. An id that matches no section falls through to the first
    // one.
    if (destination != 0) {
        for (const auto& section : m_sections) {
            if (section->id() != destination) continue;
            addLevelSection(section, true);
            // Comes after the section is laid, so an actor of its own is already there and no
            // second one is made.
            ensureActor();
            return;
        }
    }
    addLevelSection(m_sections.front(), true);
    ZQScene3DHooks::get().callSetDestinationId(m_sections.front()->id());
}

// A game that starts in a later section still gets the actor the first section places.
void ZQScenePath::ensureActor() {
    if (!m_scene || !m_scene->actors().empty() || m_sections.empty()) return;
    // Only the first actor found is created, on the scene itself and not under a sector's node.
    for (const auto& child : m_sections.front()->children()) {
        auto entity = ZQModelEntityAsset::castFrom(child);
        auto asset = entity ? entity->asset() : nullptr;
        if (!asset || asset->classId() != ZQModelAssetActor::staticClassId()) continue;
        m_scene->createEntityFromModel(child, m_scene, 0, true);
        return;
    }
}

void ZQScenePath::addLevelSection(const std::shared_ptr<ZQModelLevelSection>& section, bool isFirst) {
    if (!section) return;
    zqLog("adding level section withID: %d (distance:%f)", section->id(), static_cast<double>(m_distanceAhead));
    // Joins this section's entry border to the end of the path. The first section and init
    // sections are laid at the current space as it stands.
    if (!section->initSection() && !isFirst) advanceSectionSpace(*section, 0);
    cocos2d::Node* node = nullptr;
    // Has to run between the two advances, because it places the curve with the m_sectionSpace of
    // this section. With fewer than two borders it makes no sector and leaves node null, and the
    // entities then go directly under the scene.
    const float length = buildSector(section, &node);
    if (m_scene)
        m_scene->createEntityTree(section, node ? node : static_cast<cocos2d::Node*>(m_scene), m_nextSectionKey);
    advanceSectionSpace(*section, 1);
    m_distanceAhead += length;
    // Raised only after the sector and its entities were made, since both carry the same key and
    // releaseSection() later uses it to find the entities.
    ++m_nextSectionKey;
    section->setCooldownCounter(section->playCooldown());
}

// Type 0 is the entry border and type 1 the exit. Along one axis: a section starting at 0 with its
// exit at 100 moves the space to 100. If the next has its entry at 50, the space goes back to 50,
// which puts that entry at 50 + 50 = 100, on the previous exit. Its exit at 150 then moves the
// space to 200. Without a border of the type asked for, the space stays as it is.
void ZQScenePath::advanceSectionSpace(const ZQModelLevelSection& section, int borderType) {
    for (const auto& border : bordersOf(section)) {
        if (border->borderType() != borderType) continue;
        const cocos2d::Mat4 transform = borderTransform(*border, false);
        m_sectionSpace = borderType == 0 ? m_sectionSpace * transform.getInversed() : m_sectionSpace * transform;
        return;
    }
    zqLog("Error: advancing level section space. Entity not found");
}

float ZQScenePath::buildSector(const std::shared_ptr<ZQModelLevelSection>& section, cocos2d::Node** node) {
    std::vector<std::shared_ptr<ZQModelLevelBorder>> borders = bordersOf(*section);
    // Stable, so borders with equal indices keep the order they have in the model.
    std::stable_sort(borders.begin(), borders.end(),
                     [](const auto& a, const auto& b) { return a->borderIndex() < b->borderIndex(); });
    if (borders.size() < 2) return 0.0f;
    std::vector<cocos2d::Mat4> world;
    for (const auto& border : borders) world.push_back(m_sectionSpace * borderTransform(*border, true));

    ZQPathSector sector;
    for (size_t i = 0; i + 1 < borders.size(); ++i) {
        const cocos2d::Vec3 a = world[i].getTranslation(), b = world[i + 1].getTranslation();
        const float gap = a.distance(b);
        // Two borders on the same spot make no segment. A zero length would later be a divisor, as
        // in anchorPoint(). The border's transform is skipped with it, so segment i still lies
        // between borderTransforms i and i + 1.
        if (gap <= 0.0f) continue;
        // The inner control points lie a third of the gap from each border along its own z axis,
        // so the curve leaves and arrives in the borders' directions. For unscaled borders facing
        // down a straight path with a gap of 90, the points are 0, 30, 60 and 90.
        const std::vector<cocos2d::Vec3> points = {a, world[i].transformPoint(cocos2d::Vec3(0.0f, 0.0f, -gap / 3.0f)),
                                                   world[i + 1].transformPoint(cocos2d::Vec3(0.0f, 0.0f, gap / 3.0f)), b};
        sector.controlPoints.insert(sector.controlPoints.end(), points.begin(), points.end());
        sector.borderTransforms.push_back(world[i]);
        ZQPathSegment segment;
        segment.length = bezierPathPoints(points, &sector.samples);
        // Shape and texture come from the border at the far end of the segment.
        segment.shapeKind = shapeKindOf(borders[i + 1]->drawShape());
        segment.texture = borders[i + 1]->texture();
        sector.length += segment.length;
        sector.segments.push_back(segment);
    }
    // The closing border makes one more transform than there are segments, which lookups of index
    // + 1 rely on.
    sector.borderTransforms.push_back(world.back());
    sector.key = m_nextSectionKey;
    sector.start = m_sectors.empty() ? 0.0f : m_sectors.back().start + m_sectors.back().length;
    sector.section = section;
    sector.node = cocos2d::Node::create();
    if (m_scene) {
        m_scene->addChild(sector.node);
        sector.node->setCameraMask(m_scene->getCameraMask());
    }
    // The node carries the whole section transform, so its entities can keep the section's own
    // coordinates.
    sector.node->setAdditionalTransform(m_sectionSpace);
    *node = sector.node;
    // Read before the sector is moved from.
    const float length = sector.length;
    m_sectors.push_back(std::move(sector));
    return length;
}

ZQScenePath::~ZQScenePath() {
    // Gives back the references removeOldestSector() took on nodes that never became empty.
    for (cocos2d::Node* node : m_droppedNodes) node->release();
}

// A dropped sector's node stays in the scene while it still has children, so entities that outlive
// their sector keep their transform. Once empty it is detached, and the release matches the retain
// in removeOldestSector().
void ZQScenePath::releaseEmptiedNodes() {
    auto emptied = [](cocos2d::Node* node) {
        if (!node->getChildren().empty()) return false;
        node->removeFromParentAndCleanup(true);
        node->release();
        return true;
    };
    m_droppedNodes.erase(std::remove_if(m_droppedNodes.begin(), m_droppedNodes.end(), emptied), m_droppedNodes.end());
}

void ZQScenePath::update(float dt) {
    releaseEmptiedNodes();
    const float speed = m_scene ? m_scene->speed() : 0.0f;
    // Speed is the distance per sixtieth of a second: a speed of 2 with dt 1/60 moves the anchor
    // by 2.
    m_pathPosition += speed * dt * 60.0f;
    // What was travelled in this step is no longer ahead; addLevelSection() adds the length of
    // each new sector.
    m_distanceAhead -= m_pathPosition - m_previousPathPosition;
    // Comes before the rotation below, because it also updates the current sector, its segment and
    // segmentT.
    m_anchorPosition = anchorPoint(m_pathPosition);
    addNextSection();
    if (!m_sectors.empty() && m_currentSector < m_sectors.size()) {
        const ZQPathSector& sector = m_sectors[m_currentSector];
        if (sector.currentSegment + 1 < sector.borderTransforms.size()) {
            const cocos2d::Vec3 up = interpolateUpVector(sector.segmentT, sector.borderTransforms[sector.currentSegment],
                                                         sector.borderTransforms[sector.currentSegment + 1]);
            // The anchor faces from its last position to the new one, which is why the previous
            // position is stored only at the end of update().
            m_anchorRotation = quaternionLookAt(m_previousAnchorPosition, m_anchorPosition, up);
        }
    }
    const float deletion =
        m_scene && m_scene->sceneModel() ? static_cast<float>(m_scene->sceneModel()->deletionThreshold()) : 0.0f;
    // With a first sector of length 100 starting at 0 and a threshold of 50, it goes once the
    // position passes 150. At most one sector goes per update.
    if (!m_sectors.empty() && m_pathPosition - deletion > m_sectors.front().start + m_sectors.front().length)
        removeOldestSector();
    m_previousAnchorPosition = m_anchorPosition;
    m_previousPathPosition = m_pathPosition;
}

// Lays at most one section per call. A threshold of 0 turns automatic choice off and only empties
// the queue; otherwise a section is laid when less than the threshold is ahead, queued ones first.
void ZQScenePath::addNextSection() {
    auto addQueued = [this] {
        auto section = m_queuedSections.front();
        m_queuedSections.pop_front();
        addLevelSection(section, m_sectors.empty());
    };
    if (m_addingThreshold == 0.0f) {
        if (!m_queuedSections.empty()) addQueued();
    } else if (m_addingThreshold > m_distanceAhead) {
        if (!m_queuedSections.empty()) addQueued();
        else chooseNextSection();
    }
}

void ZQScenePath::chooseNextSection() {
    std::vector<std::shared_ptr<ZQModelLevelSection>> eligible;
    auto collect = [&] {
        eligible.clear();
        for (const auto& section : m_sections)
            if (isEligible(*section)) eligible.push_back(section);
    };
    collect();
    // Cooling sections count down together until one is free; only a section that is
    // neither muted nor an init section can ever become free, so without one the search
    // ends with none instead of counting down for ever.
    const bool canFree = std::any_of(m_sections.begin(), m_sections.end(),
                                     [](const auto& s) { return !s->muted() && !s->initSection(); });
    // With counters 3 and 2, two rounds give 1 and 0, and the second section becomes eligible. A
    // single section is not counted down here.
    while (eligible.empty() && m_sections.size() >= 2 && canFree) {
        for (const auto& section : m_sections) section->setCooldownCounter(section->cooldownCounter() - 1);
        collect();
    }
    if (eligible.empty()) return;

    if (ZQModelGeneralSettings::getInstance()->scenesRandomized()) {
        std::uniform_int_distribution<size_t> pick(0, eligible.size() - 1);
        addLevelSection(eligible[pick(cocos2d::RandomHelper::getEngine())], m_sectors.empty());
        return;
    }
    // With no sector there is no newest section to continue from, so the choice of the first one
    // is left to start().
    if (m_sectors.empty()) {
        start();
        return;
    }
    const auto& newest = m_sectors.back().section;
    // After an init section the order begins with the first eligible section, wherever the init
    // section stands in the list.
    if (newest->initSection()) {
        addLevelSection(eligible.front(), false);
        return;
    }
    auto inEligible = std::find(eligible.begin(), eligible.end(), newest);
    // A newest section without a cooldown is still eligible itself, so its successor is looked up
    // among the eligible ones. The order does not wrap: after the last one nothing is laid.
    if (inEligible != eligible.end()) {
        if (inEligible + 1 != eligible.end()) addLevelSection(*(inEligible + 1), false);
        return;
    }
    // The newest section is cooling and so not in the eligible list; the search goes through the
    // full list from its place onwards.
    auto inSections = std::find(m_sections.begin(), m_sections.end(), newest);
    if (inSections == m_sections.end()) return;
    for (auto later = inSections + 1; later != m_sections.end(); ++later) {
        if (!isEligible(**later)) continue;
        addLevelSection(*later, false);
        return;
    }
}

// Moves the current sector and segment along as well as giving the point. It steps over at most
// one sector and one segment per call, so it suits the small steps of update().
cocos2d::Vec3 ZQScenePath::anchorPoint(float distance) {
    if (m_currentSector >= m_sectors.size()) return cocos2d::Vec3();
    if (distance > m_sectors[m_currentSector].start + m_sectors[m_currentSector].length &&
        m_currentSector + 1 < m_sectors.size()) {
        zqLog("Sector Advanced");
        ++m_currentSector;
    }
    ZQPathSector& sector = m_sectors[m_currentSector];
    if (sector.segments.empty()) return cocos2d::Vec3();
    float before = sumOfLengths(sector, sector.currentSegment);
    if (distance - sector.start - before > sector.segments[sector.currentSegment].length &&
        sector.currentSegment + 1 < sector.segments.size()) {
        before += sector.segments[sector.currentSegment].length;
        ++sector.currentSegment;
    }
    // For a sector starting at 100 with segments of 40 and 60, distance 150 is 50 into the sector:
    // past the first segment, so t = (50 - 40) / 60, about 0.17. Past the end of the last sector t
    // goes above 1 and the curve is extrapolated.
    sector.segmentT = (distance - sector.start - before) / sector.segments[sector.currentSegment].length;
    return segmentPoint(sector, sector.currentSegment, sector.segmentT);
}

void ZQScenePath::removeOldestSector() {
    const int key = m_sectors.front().key;
    if (cocos2d::Node* node = m_sectors.front().node) {
        // Keeps the node alive until releaseEmptiedNodes() finds it without children.
        node->retain();
        m_droppedNodes.push_back(node);
    }
    m_sectors.erase(m_sectors.begin());
    // The sector is already gone from the list here, so containsSector(key) answers false while
    // the scene releases its entities.
    if (m_scene) m_scene->releaseSection(key);
    // The remaining sectors moved down by one, so the index follows them. At 0 it stays and names
    // the next sector.
    if (m_currentSector > 0) --m_currentSector;
}

void ZQScenePath::purgeLevel() {
    if (!m_sectors.empty()) removeOldestSector();
}

// Acts on the first section with that name only. A queued one waits for addNextSection();
// otherwise it is laid at once, with its entry border joined to the path even when no sector
// exists.
void ZQScenePath::addLevelSectionByName(const std::string& name, bool queue) {
    for (const auto& section : m_mutedSections) {
        if (section->name() != name) continue;
        zqLog("[ZQScenePath] level section '%s' is muted, adding skipped", name.c_str());
        return;
    }
    for (const auto& section : m_sections) {
        if (section->name() != name) continue;
        if (section->muted()) {
            zqLog("[ZQScenePath] level section '%s' is muted, adding skipped", name.c_str());
        } else if (queue) {
            m_queuedSections.push_back(section);
        } else {
            addLevelSection(section, false);
        }
        return;
    }
}

// Looks the distance up in all the laid sectors without touching the current sector or segment, so
// it can be asked about places ahead of or behind the anchor. Outside the laid path it gives false
// and leaves the outputs alone.
bool ZQScenePath::anchorAtPosition(float distance, bool keepLevel, cocos2d::Vec3* position,
                                   cocos2d::Quaternion* rotation) const {
    for (const ZQPathSector& sector : m_sectors) {
        // The end is exclusive, so a distance on a joint belongs to the later sector.
        if (!(sector.start <= distance && distance < sector.start + sector.length) || sector.segments.empty()) continue;
        float begin = sector.start;
        size_t index = sector.segments.size();
        for (size_t i = 0; i < sector.segments.size(); ++i) {
            if (distance >= begin && distance < begin + sector.segments[i].length) {
                index = i;
                break;
            }
            begin += sector.segments[i].length;
        }
        if (index == sector.segments.size()) index = 0;
        const float t = (distance - begin) / sector.segments[index].length;
        cocos2d::Vec3 point = segmentPoint(sector, static_cast<uint32_t>(index), t);
        // The direction is taken from a point a tenth of the segment earlier. Below t = 0.1 that
        // point is extrapolated before the segment's start.
        const cocos2d::Vec3 previous = segmentPoint(sector, static_cast<uint32_t>(index), t - 0.1f);
        // Taking the earlier point's height makes the facing horizontal; the returned position has
        // that height too.
        if (keepLevel) point.y = previous.y;
        const cocos2d::Vec3 up =
            interpolateUpVector(t, sector.borderTransforms[index], sector.borderTransforms[index + 1]);
        if (position) *position = point;
        if (rotation) *rotation = quaternionLookAt(previous, point, up);
        return true;
    }
    return false;
}

// Takes the nearest point over all sectors, comparing squared distances; on a tie the earlier
// sector wins. Without sectors the result is 0.
float ZQScenePath::projectOnPath(const cocos2d::Vec3& position) const {
    float result = 0.0f;
    float nearest = std::numeric_limits<float>::max();
    for (const ZQPathSector& sector : m_sectors) {
        cocos2d::Vec3 closest;
        const float along = distanceAlongPolyline(sector.samples, position, &closest);
        const float gap = closest.distanceSquared(position);
        if (gap < nearest) {
            nearest = gap;
            result = sector.start + along;
        }
    }
    return result;
}

float ZQScenePath::positionOnPath(const ZQEntityCc* entity, bool global) const {
    if (!entity) return 0.0f;
    const cocos2d::Vec3 position = entity->getNodeToWorldTransform().getTranslation();
    // An entity with a section index is measured against its own sector only, so another stretch
    // of path passing closer cannot claim it. Index 0 goes to the nearest-point search.
    if (global || entity->levelSectionIndex() == 0) return projectOnPath(position);
    for (const ZQPathSector& sector : m_sectors)
        if (sector.key == entity->levelSectionIndex()) return sector.start + distanceAlongPolyline(sector.samples, position);
    zqLog("[ZQScenePath] Warning Sector Not Found");
    return 0.0f;
}

cocos2d::Vec2 ZQScenePath::pathSize() const {
    if (m_currentSector >= m_sectors.size()) return cocos2d::Vec2();
    const ZQPathSector& sector = m_sectors[m_currentSector];
    if (sector.currentSegment + 1 >= sector.borderTransforms.size()) return cocos2d::Vec2();
    // Clamped because segmentT can pass 1 at the end of the path. Halfway between border widths 4
    // and 8 the eased value is 0.5 and the width 6.
    const float s = easeInOutQuad(std::clamp(sector.segmentT, 0.0f, 1.0f));
    cocos2d::Vec3 a, b;
    sector.borderTransforms[sector.currentSegment].getScale(&a);
    sector.borderTransforms[sector.currentSegment + 1].getScale(&b);
    return {a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s};
}

// Repeats the single step forward of anchorPoint() on local copies, so that reading the tangent
// does not move the shared sector and segment.
cocos2d::Vec3 ZQScenePath::pathTangent() const {
    if (m_currentSector >= m_sectors.size()) return cocos2d::Vec3();
    size_t index = m_currentSector;
    if (m_pathPosition > m_sectors[index].start + m_sectors[index].length && index + 1 < m_sectors.size()) {
        zqLog("Sector Advanced");
        ++index;
    }
    const ZQPathSector& sector = m_sectors[index];
    if (sector.segments.empty()) return cocos2d::Vec3();
    uint32_t segment = sector.currentSegment;
    float before = sumOfLengths(sector, segment);
    if (m_pathPosition - sector.start - before > sector.segments[segment].length && segment + 1 < sector.segments.size()) {
        before += sector.segments[segment].length;
        ++segment;
    }
    const float t = (m_pathPosition - sector.start - before) / sector.segments[segment].length;
    const cocos2d::Vec3* p = &sector.controlPoints[segment * 4];
    return bezierTangent(t, p[0], p[1], p[2], p[3]);
}

// The up direction comes from the exit border of the first section when that is an init section;
// otherwise the matrix stays the identity and up is (0, 1, 0). The plane goes through the anchor.
ZQPathPlane ZQScenePath::pathPlane() const {
    cocos2d::Mat4 matrix;
    if (!m_sections.empty() && m_sections.front()->initSection()) {
        for (const auto& border : bordersOf(*m_sections.front())) {
            if (border->borderType() != 1) continue;
            matrix = borderTransform(*border, true);
            break;
        }
    }
    // The matrix's second column is its y axis; normalizing removes the border's scale.
    cocos2d::Vec3 up(matrix.m[4], matrix.m[5], matrix.m[6]);
    up.normalize();
    return {up, m_anchorPosition};
}

std::string ZQScenePath::currentLevelName() const {
    if (m_currentSector >= m_sectors.size()) return {};
    return m_sectors[m_currentSector].section->name();
}

int ZQScenePath::currentSectorKey() const {
    return m_currentSector < m_sectors.size() ? m_sectors[m_currentSector].key : 0;
}

bool ZQScenePath::containsSector(int key) const {
    return std::any_of(m_sectors.begin(), m_sectors.end(), [key](const ZQPathSector& s) { return s.key == key; });
}

std::string ZQScenePath::sectorLevelName(int key) const {
    for (const ZQPathSector& sector : m_sectors)
        if (sector.key == key) return sector.section->name();
    return {};
}

// Gives null for a dropped sector, even while its node is still in the scene waiting to become
// empty.
cocos2d::Node* ZQScenePath::sectorNode(int key) const {
    for (const ZQPathSector& sector : m_sectors)
        if (sector.key == key) return sector.node;
    return nullptr;
}

// The pointer goes into the list of sectors, so it must not be kept while sectors are laid or
// dropped.
ZQPathSector* ZQScenePath::sectorForKey(int key) {
    for (ZQPathSector& sector : m_sectors)
        if (sector.key == key) return &sector;
    zqLog("[ZQScenePath] Warning, Sector Not Found");
    return nullptr;
}

bool ZQScenePath::containsSectorNode(const cocos2d::Node* node) const {
    return node && std::any_of(m_sectors.begin(), m_sectors.end(), [node](const ZQPathSector& s) { return s.node == node; });
}

// Gives 0 for a node that belongs to no sector, the same value currentSectorKey() uses for none.
int ZQScenePath::sectorKeyOfNode(const cocos2d::Node* node) const {
    for (const ZQPathSector& sector : m_sectors)
        if (sector.node == node) return sector.key;
    return 0;
}
