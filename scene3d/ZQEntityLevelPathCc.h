#pragma once

#include <memory>

#include "scene3d/ZQEntityCc.h"

class ZQLevelPathShapeCc;
class ZQModelLevelPath;
struct ZQPathSector;

namespace cocos2d {
class GLProgramState;
}

// The drawn track of a level section: once it knows its section key it makes one track
// shape per segment of the scene path's sector with that key, all with one material made
// from the model ("kDefault" lit, anything else unlit), and it places its children's
// holder nodes on the track. The sector is looked up by key whenever it is needed, since
// the path's list of sectors changes as sections come and go. The track is in world space,
// so the scene hangs the entity directly under itself, never under its section's node.
class ZQEntityLevelPathCc : public ZQEntityCc {
public:
    static ZQEntityLevelPathCc* create(const std::shared_ptr<ZQModelLevelPath>& model, ZQScreenScene3D* scene);
    ~ZQEntityLevelPathCc() override;

    void setLevelSectionIndex(int key) override;
    void setGlobalZOrder(float z) override;
    void bindSector(const ZQPathSector& sector);
    // x counts segments: its integer part the segment (at most the last one), its fraction
    // the place within it. Negative values are taken as 0. False when no sector is bound.
    bool placeNodeOnPath(cocos2d::Node* node, float x) const;

    cocos2d::GLProgramState* programState() const { return m_programState; }
    int boundSectorKey() const { return m_boundKey; }

private:
    ZQEntityLevelPathCc(const std::shared_ptr<ZQModelLevelPath>& model, ZQScreenScene3D* scene);
    const ZQPathSector* boundSector() const;

    std::shared_ptr<ZQModelLevelPath> m_pathModel;
    cocos2d::GLProgramState* m_programState = nullptr;
    int m_boundKey = 0;  // 0: none bound
    ZQLevelPathShapeCc* m_lastShape = nullptr;
};
