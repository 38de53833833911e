#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQModelComponent.h"

// What an object spawns, how often and how. The 2D unit model keeps one as a child and the
// game field spawns by it; in 3D scenes a true on "Enabled" makes the spawner component
// build an entity from the model whose id "Spawn Asset" holds and signal it on "Object".
class ZQModelComponentSpawner : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentSpawner, ZQModelComponent)

public:
    explicit ZQModelComponentSpawner(const std::string& name);
    ZQModelComponentSpawner(const ZQModelComponentSpawner& source);
    static std::shared_ptr<ZQModelComponentSpawner> create(const std::string& name = "Spawner") {
        return zqMakeModel<ZQModelComponentSpawner>(name);
    }

    // Each reports only a change.
    void setSpawnAction(const std::string& action) { m_spawnAction->setValue(action); }
    void setSpawnRate(float rate) { m_spawnRate->setValue(rate); }
    std::string spawnAction() const { return m_spawnAction->value(); }
    // The id of the model to spawn, as unsigned decimal text.
    std::string spawnAsset() const { return m_spawnAsset->value(); }
    // "Spawn Rate" with its spread applied: one draw of the shared generator per call.
    float randomizedSpawnRate() const { return m_spawnRate->randomizedValue(); }
    // The unit model's name for the same draw.
    float randomSpawnRate() const { return randomizedSpawnRate(); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeFloat* m_spawnRate = nullptr;
    ZQAttributeStringList* m_spawnAction = nullptr;
    ZQAttributeStringList* m_spawnAsset = nullptr;
};
