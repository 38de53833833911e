/*
 * Resolves bone names to bones once, at creation, and rebuilds the matrix palette from their
 * current world matrices on each request. Names, inverse bind poses and bones run in parallel, so
 * one index serves all three.
 */
#include "engine/3d/MeshSkin.h"

#include "engine/3d/Skeleton3D.h"

namespace cocos2d {

MeshSkin* MeshSkin::create(Skeleton3D* skeleton, const std::vector<std::string>& boneNames,
                           const std::vector<Mat4>& inverseBindPoses) {
    if (!skeleton || boneNames.size() != inverseBindPoses.size()) return nullptr;
    auto* skin = new MeshSkin();
    skin->_skeleton = skeleton;
    skeleton->retain();
    skin->_boneNames = boneNames;
    skin->_inverseBindPoses = inverseBindPoses;
    for (const std::string& name : boneNames) skin->_bones.push_back(skeleton->getBoneByName(name));
    skin->autorelease();
    return skin;
}

MeshSkin::~MeshSkin() {
    if (_skeleton) _skeleton->release();
}

const std::vector<Vec4>& MeshSkin::getMatrixPalette() {
    _palette.resize(_bones.size() * kPaletteRowsPerBone);
    for (size_t i = 0; i < _bones.size(); ++i) {
        // The inverse bind pose applies first, taking a vertex into the bone's space, and the
        // world matrix then places it. Bone 2 fills palette entries 6 to 8.
        const Mat4 m = _bones[i] ? _bones[i]->getWorldMat() * _inverseBindPoses[i] : Mat4::IDENTITY;
        // Column-major storage: row r is elements r, r + 4, r + 8, r + 12.
        for (int r = 0; r < kPaletteRowsPerBone; ++r)
            _palette[i * kPaletteRowsPerBone + r] = Vec4(m.m[r], m.m[r + 4], m.m[r + 8], m.m[r + 12]);
    }
    return _palette;
}

}  // namespace cocos2d
