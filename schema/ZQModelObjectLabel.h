#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObject.h"

namespace cocos2d {
class LabelBMFont;
}

class ZQAttributeBool;
class ZQAttributeFloat;
class ZQAttributeSize;
class ZQAttributeString;
class ZQAttributeStringList;

// A text of a screen or world drawn with one of the game's bitmap fonts ("Font": the font
// model's id as decimal text). "Action" says what it shows: "kCustomVector" its "Text",
// "kStartSceneName" the name of the level section the next game field starts from,
// "kScoreVector" a score ("World", "Score Type", "Amount"), "kLoadingCounter" the loading
// progress. Its size is "Calculated Size".
class ZQBaseModelObjectLabel : public ZQModelObject {
public:
    explicit ZQBaseModelObjectLabel(const std::string& name);
    ZQBaseModelObjectLabel(const ZQBaseModelObjectLabel& source);

    const std::string& action() const;
    const std::string& world() const;
    const std::string& scoreType() const;
    const std::string& amount() const;
    const std::string& alignment() const;
    const std::string& text() const;
    const std::string& font() const;
    float tracking() const;
    bool stickToEdge() const;
    float autohide() const;
    // A custom text is always centred; otherwise "Alignment".
    std::string effectiveAlignment() const;

    // A new engine label in the label's font, anchored by its alignment, showing the text
    // when the label shows one (otherwise "0", for the runtime to fill); nothing when the
    // font model or its file is missing.
    cocos2d::LabelBMFont* createLabelNode() const;

    cocos2d::Size contentSize(float time) const override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeStringList* m_action = nullptr;
    ZQAttributeStringList* m_world = nullptr;
    ZQAttributeStringList* m_scoreType = nullptr;
    ZQAttributeStringList* m_amount = nullptr;
    ZQAttributeStringList* m_alignment = nullptr;
    ZQAttributeString* m_text = nullptr;
    ZQAttributeStringList* m_font = nullptr;
    ZQAttributeFloat* m_tracking = nullptr;
    ZQAttributeBool* m_stickToEdge = nullptr;
    ZQAttributeFloat* m_autohide = nullptr;
    ZQAttributeSize* m_calculatedSize = nullptr;
};

class ZQModelObjectLabel : public ZQBaseModelObjectLabel {
    ZQ_MODEL_IDENTITY(ZQModelObjectLabel, ZQBaseModelObjectLabel)

public:
    explicit ZQModelObjectLabel(const std::string& name) : ZQBaseModelObjectLabel(name) {}
    ZQModelObjectLabel(const ZQModelObjectLabel& source) = default;
    static std::shared_ptr<ZQModelObjectLabel> create(const std::string& name = "Untitled") {
        return zqMakeModel<ZQModelObjectLabel>(name);
    }
};
