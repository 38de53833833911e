/*
 * Gives engine tests a director that runs without a window, plus a node whose draws can be
 * observed. The fixture sets up the view, the scene and a first frame before a test body starts;
 * after that, time advances only when the test runs more frames. Recording nodes append to a
 * vector the test owns, so that vector must outlive their last draw.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"

namespace zqtest {

constexpr float kFrame = 1.0f / 60.0f;

// A headless director with a 480 x 320 view and a running scene, torn down after each test.
class HeadlessEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = cocos2d::Director::getInstance();
        director->setOpenGLView(cocos2d::GLView::createHeadless("test", cocos2d::Rect(0, 0, 480, 320)));
        scene = cocos2d::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(kFrame);
    }
    void TearDown() override {
        director->purgeDirector();
        cocos2d::SpriteFrameCache::destroyInstance();
    }
    void runFrames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) director->mainLoop(dt);
    }

    cocos2d::Director* director = nullptr;
    cocos2d::Scene* scene = nullptr;
};

// A node that records its draws (by name) into a shared log.
class RecordingNode : public cocos2d::Node {
public:
    static RecordingNode* create(const std::string& name, std::vector<std::string>* log) {
        auto* node = new RecordingNode();
        node->setName(name);
        node->_log = log;
        // Nothing holds the node after this but the autorelease pool, so a test must add it to a
        // parent or retain it before the pool drains.
        node->autorelease();
        return node;
    }
    void draw(cocos2d::Renderer*, const cocos2d::Mat4&, uint32_t) override {
        _log->push_back(getName());
        if (onDraw) onDraw(this);
    }
    std::function<void(RecordingNode*)> onDraw;

private:
    std::vector<std::string>* _log = nullptr;
};

}  // namespace zqtest
