/*
 * Builds the font's file path from its id and makes labels from that file; createLabel goes
 * through the virtual filePath, so a subclass that overrides the path changes its labels too.
 */
#include "schema/ZQModelFont.h"

#include "engine/2d/LabelBMFont.h"
#include "model/ZQModelController.h"
#include "schema/ZQResourcePath.h"

std::string ZQBaseModelFont::filePath() const {
    return zqResourcePath(ZQModelController::getInstance()->dataFolder(), "/fonts/ZQModelFont_ID", id(), "fnt");
}

cocos2d::LabelBMFont* ZQBaseModelFont::createLabel() const {
    cocos2d::LabelBMFont* label = cocos2d::LabelBMFont::create();
    if (!label->initWithString("0", filePath(), 0.0f, cocos2d::TextHAlignment::LEFT, cocos2d::Vec2::ZERO))
        return nullptr;
    label->setAlignment(cocos2d::TextHAlignment::LEFT);
    label->setAnchorPoint(cocos2d::Vec2(0.0f, 0.5f));
    return label;
}
