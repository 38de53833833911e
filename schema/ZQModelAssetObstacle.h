#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelAsset.h"

class ZQAttributeSound;
class ZQModelSound;

// An obstacle or enemy of a 2D world, which units place: its idle and defeat animations
// and its sounds. Its picture is the image sequence of its "Idle Animation".
class ZQBaseModelAssetObstacle : public ZQModelAsset {
public:
    explicit ZQBaseModelAssetObstacle(const std::string& name);
    ZQBaseModelAssetObstacle(const ZQBaseModelAssetObstacle& source);

    std::shared_ptr<ZQModelAnimation> idleAnimation() const;
    std::shared_ptr<ZQModelAnimation> defeatedAnimation() const;
    std::shared_ptr<ZQModelSound> idleSound() const;
    std::shared_ptr<ZQModelSound> deathSound() const;
    std::shared_ptr<ZQModelSound> wakeUpSound() const;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeAnimation* m_defeatedAnimation = nullptr;
    ZQAttributeSound* m_idleSound = nullptr;
    ZQAttributeSound* m_deathSound = nullptr;
    ZQAttributeSound* m_wakeUpSound = nullptr;
};

class ZQModelAssetObstacle : public ZQBaseModelAssetObstacle {
    ZQ_MODEL_IDENTITY(ZQModelAssetObstacle, ZQBaseModelAssetObstacle)

public:
    explicit ZQModelAssetObstacle(const std::string& name) : ZQBaseModelAssetObstacle(name) {}
    ZQModelAssetObstacle(const ZQModelAssetObstacle& source) = default;
    static std::shared_ptr<ZQModelAssetObstacle> create(const std::string& name = "Obstacle") {
        return zqMakeModel<ZQModelAssetObstacle>(name);
    }
};
