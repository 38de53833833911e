#include "game2d/ZQ2DUtilities.h"

#include <array>
#include <cmath>

#include "engine/2d/Sprite.h"
#include "engine/renderer/Texture2D.h"
#include "platform/ZQRandom.h"

cocos2d::Sprite* createSolidColorSprite(const cocos2d::Size& size, const cocos2d::Color4B& color) {
    const uint8_t pixel[4] = {color.r, color.g, color.b, color.a};
    auto* texture = new cocos2d::Texture2D();
    cocos2d::Sprite* sprite = nullptr;
    if (texture->initWithData(pixel, 1, 1)) {
        sprite = cocos2d::Sprite::createWithTexture(texture);
        if (sprite) sprite->setTextureRect(cocos2d::Rect(0.0f, 0.0f, size.width, size.height));
    }
    texture->release();
    return sprite;
}

cocos2d::Vec2 projectPointOnLine(float ax, float ay, float bx, float by, float px, float py) {
    ax += 0.00001f;
    const float m = (by - ay) / (bx - ax);
    const float k = ay - ax * m;
    const float denominator = 1.0f + m * m;
    return cocos2d::Vec2((px + m * (py - k)) / denominator, (m * m * py + m * px + k) / denominator);
}

namespace {

constexpr int kTableSize = 256;
constexpr int kTableMask = 255;
constexpr int kNoiseOffset = 4096;

struct NoiseTables {
    std::array<int, kTableSize * 2 + 2> permutation{};
    std::array<double, kTableSize * 2 + 2> gradient{};

    NoiseTables() {
        // The two- and three-component gradients of the classic noise are drawn as well:
        // nothing reads them, but they use up the same random numbers.
        for (int i = 0; i < kTableSize; ++i) {
            permutation[i] = i;
            gradient[i] = static_cast<double>(zqRand() % (kTableSize * 2) - kTableSize) / kTableSize;
            for (int component = 0; component < 2 + 3; ++component) zqRand();
        }
        for (int i = kTableSize - 1; i > 0; --i) std::swap(permutation[i], permutation[zqRand() % kTableSize]);
        for (int i = 0; i < kTableSize + 2; ++i) {
            permutation[kTableSize + i] = permutation[i];
            gradient[kTableSize + i] = gradient[i];
        }
    }
};

}  // namespace

float noise1(double x) {
    static const NoiseTables tables;
    // The tables repeat every kTableSize: taking the position modulo that period gives the
    // same noise and keeps huge positions (from a game's numbers) within an int.
    const double t = std::fmod(x + kNoiseOffset, static_cast<double>(kTableSize));
    if (!std::isfinite(t)) return 0.0f;
    const int whole = static_cast<int>(t);
    const int i0 = whole & kTableMask;
    const int i1 = (i0 + 1) & kTableMask;
    const double r0 = t - whole;
    const double r1 = r0 - 1.0;
    const double s = r0 * r0 * (3.0 - 2.0 * r0);
    const double u = r0 * tables.gradient[tables.permutation[i0]];
    const double v = r1 * tables.gradient[tables.permutation[i1]];
    return static_cast<float>(u + s * (v - u));
}
