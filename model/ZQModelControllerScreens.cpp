// The model controller's typed queries of screens, level sections and the start screen,
// and the model's query of the 3D scene it stands in.
#include "model/ZQModelController.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelScreen.h"
#include "schema/ZQModelScreenStart.h"

std::vector<std::shared_ptr<ZQModelScreen>> ZQModelController::getScreenModels() const {
    return modelsOfType<ZQModelScreen>();
}

std::vector<std::shared_ptr<ZQModelLevelSection>> ZQModelController::getLevelSectionModels() const {
    return modelsOfType<ZQModelLevelSection>();
}

std::shared_ptr<ZQModelLevelSection> ZQModelController::getLevelSection(int id) const {
    return modelById<ZQModelLevelSection>(id);
}

std::shared_ptr<ZQModelScreenStart> ZQModelController::getStartScreenModel() const {
    auto starts = modelsOfType<ZQModelScreenStart>();
    return starts.empty() ? nullptr : starts.front();
}

std::shared_ptr<ZQModelScene> ZQModel::parentScene() const {
    for (const auto& parent : parents())
        if (auto scene = ZQModelScene::castFrom(parent)) return scene;
    return nullptr;
}
