// The world's background layers: made when the field starts, scrolled every fixed step.
#include "game2d/ZQPGameFieldCamera.h"
#include "game2d/ZQPObjectBackgroundLayer.h"
#include "schema/ZQModelObjectBackground.h"
#include "schema/ZQModelScreenScene.h"
#include "screens/ZQPScreenScene.h"

namespace {

// A layer of no width or height would show nothing and divide by nothing.
constexpr float kSmallestScale = 0.1f;

}  // namespace

void ZQPScreenScene::createBackgroundLayers() {
    for (const auto& child : m_worldModel->children()) {
        if (child->classId() != ZQModelObjectBackground::staticClassId()) continue;
        auto model = std::static_pointer_cast<ZQModelObjectBackground>(child);
        if (model->isHidden()) continue;
        cocos2d::Vec2 scale = model->scaleAt(0.0f, 0);
        if (!(scale.x > 0.0f)) model->setScale(cocos2d::Vec2(kSmallestScale, scale.y));
        scale = model->scaleAt(0.0f, 0);
        if (!(scale.y > 0.0f)) model->setScale(cocos2d::Vec2(scale.x, kSmallestScale));
        ZQPObjectBackgroundLayer* layer = ZQPObjectBackgroundLayer::create(model);
        if (!layer) continue;
        m_cameraNode->addChild(layer, model->zDepth());
        m_backgroundLayers.push_back(layer);
    }
}

void ZQPScreenScene::scrollBackgroundLayers(float dt) {
    const cocos2d::Vec2 delta = m_cameraNode->scrollDelta();
    for (ZQPObjectBackgroundLayer* layer : m_backgroundLayers) {
        layer->scrollBy(delta.x + delta.y, dt);
        layer->setPosition(layer->getPosition() + delta);
    }
}
