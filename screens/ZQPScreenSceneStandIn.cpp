/*
 * Answers each request for a field scene with null and a log line.
 */
#include "screens/ZQPScreenSceneStandIn.h"

#include "common/ZQLog.h"

cocos2d::Scene* ZQPScreenScene::createScene() {
    zqLog("[ZQPScreenScene] 2D game fields are not played yet");
    return nullptr;
}
