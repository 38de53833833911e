#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec4.h"

namespace cocos2d {

class Bone3D;
class Skeleton3D;

// Binds a skinned mesh to a skeleton: the mesh's bone names in the order its vertices'
// blend indices use, the inverse bind pose of each, and the matrix palette that the skin
// program reads (three rows of a 3 x 4 matrix per bone).
class MeshSkin : public Ref {
public:
    // Null without a skeleton, or when the name and pose counts differ. Names the skeleton
    // lacks bind to nothing and give the identity in the palette.
    static MeshSkin* create(Skeleton3D* skeleton, const std::vector<std::string>& boneNames,
                            const std::vector<Mat4>& inverseBindPoses);
    ~MeshSkin() override;

    size_t getBoneCount() const { return _boneNames.size(); }
    const std::vector<std::string>& getBoneNames() const { return _boneNames; }
    const std::vector<Mat4>& getInverseBindPoses() const { return _inverseBindPoses; }
    Bone3D* getBoneByIndex(size_t index) const { return index < _bones.size() ? _bones[index] : nullptr; }
    Skeleton3D* getSkeleton() const { return _skeleton; }

    // world(bone) x inverseBindPose(bone), rows 0 to 2, for every bone in order; the vector is
    // reused between calls.
    const std::vector<Vec4>& getMatrixPalette();
    static constexpr int kPaletteRowsPerBone = 3;
    // The skin program's palette uniform, and the uniform that says how many bones it holds
    // for the mesh being drawn (0 for a mesh without a skin: it stands in its bind pose). A
    // skin of more bones than kMaxProgramBones draws its first ones; the program clamps
    // the vertices' bone indices to the bones given.
    static constexpr const char* kPaletteUniform = "matrixPalette";
    static constexpr const char* kPaletteBonesUniform = "matrixPaletteBones";
    static constexpr int kMaxProgramBones = 60;

private:
    MeshSkin() = default;

    Skeleton3D* _skeleton = nullptr;
    std::vector<std::string> _boneNames;
    std::vector<Mat4> _inverseBindPoses;
    std::vector<Bone3D*> _bones;
    std::vector<Vec4> _palette;
};

}  // namespace cocos2d
