#pragma once

#include <memory>

#include "game2d/ZQPObjectAsset.h"

namespace cocos2d {
class GLProgram;
class Texture2D;
}  // namespace cocos2d
class ZQModelObjectFlag;

// A fixed-length strip of 20 columns in the flag's own space, waving by noise that scrolls
// with "Speed"; drawn with the game's flag texture ("/fx/flagMap.png" unless the model
// names one).
class ZQPObjectAssetFlag : public ZQPObjectAsset {
public:
    static constexpr int kColumns = 20;

    static ZQPObjectAssetFlag* create(const std::shared_ptr<ZQModelObjectFlag>& model);

    double phase() const { return m_phase; }
    // The strip's 40 vertices (x, y pairs) as drawn now.
    void buildStrip(float* vertices, float* texCoords) const;

    cocos2d::Rect boundingRect() const override;
    void update(float dt) override;
    void draw() override;

private:
    explicit ZQPObjectAssetFlag(const std::shared_ptr<ZQModelObjectFlag>& model);
    ~ZQPObjectAssetFlag() override;
    float value(const char* name, float fallback) const;

    std::shared_ptr<ZQModelObjectFlag> m_flag;
    double m_phase = 0.0;
    cocos2d::Texture2D* m_texture = nullptr;
    cocos2d::GLProgram* m_program = nullptr;
    int m_colorUniform = -1;
};
