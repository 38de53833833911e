#pragma once

#include <string>

#include "model/ZQModel.h"

namespace cocos2d {
class LabelBMFont;
}

// A bitmap font of the game, named by the model's id: the data folder, then
// "/fonts/ZQModelFont_ID<id>.fnt". The model holds nothing but its "Name"; the engine
// reads the font file when a label is made.
class ZQBaseModelFont : public ZQModel {
public:
    explicit ZQBaseModelFont(const std::string& name) : ZQModel(name) {}
    ZQBaseModelFont(const ZQBaseModelFont& source) = default;

    virtual std::string filePath() const;
    // An autoreleased label in this font showing "0", left-aligned, anchored at the middle
    // of its left side, added nowhere; null when the font file is missing or unreadable.
    // Main thread only.
    cocos2d::LabelBMFont* createLabel() const;
};

class ZQModelFont : public ZQBaseModelFont {
    ZQ_MODEL_IDENTITY(ZQModelFont, ZQBaseModelFont)

public:
    explicit ZQModelFont(const std::string& name) : ZQBaseModelFont(name) {}
    ZQModelFont(const ZQModelFont& source) = default;
    static std::shared_ptr<ZQModelFont> create(const std::string& name = "Default Font") {
        return zqMakeModel<ZQModelFont>(name);
    }
};
