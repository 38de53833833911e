/*
 * Supplies the texture, the shader program and the draw calls for ribbon-like strips.
 * retainTexture and retainProgram each hand the caller a reference that it must release. For each
 * drawing, useProgram comes before drawStrip or drawLines, because these bind a texture but select
 * no program.
 */
#include "game2d/ZQRibbon.h"

#include "engine/base/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "model/ZQModelController.h"
#include "schema/ZQAttributeSprite.h"

namespace zqribbon {

namespace {

void draw(cocos2d::PrimitiveType mode, const cocos2d::Texture2D* texture, const float* vertices, const float* texCoords,
          int count) {
    if (count <= 0) return;
    cocos2d::Renderer* renderer = cocos2d::Director::getInstance()->getRenderer();
    renderer->bindTexture(texture);
    // Each attribute is two floats per vertex, so both arrays must hold at least 2 * count floats:
    // 8 each for a strip of 4 vertices, which makes two triangles.
    const cocos2d::StreamAttribute attributes[] = {{cocos2d::GLProgram::VERTEX_ATTRIB_POSITION, 2, vertices},
                                                   {cocos2d::GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, texCoords}};
    renderer->drawStream(mode, attributes, 2, static_cast<size_t>(count));
    renderer->addDrawnBatches(1);
}

}  // namespace

cocos2d::Texture2D* retainTexture(const ZQModel& model, const std::string& fallbackFile) {
    cocos2d::Texture2D* texture = nullptr;
    // The model's own picture wins, with its first frame; the file is loaded only when that yields
    // no texture.
    if (const auto* picture = model.exactAttribute<ZQAttributeSprite>("Texture"); picture && picture->value())
        texture = picture->value()->getTexture(0);
    if (!texture)
        texture = cocos2d::Director::getInstance()->getTextureCache()->addImage(
            ZQModelController::getInstance()->dataFolder() + fallbackFile);
    if (texture) texture->retain();
    return texture;
}

cocos2d::GLProgram* retainProgram(int* colorUniform) {
    cocos2d::GLProgram* program =
        cocos2d::GLProgramCache::getInstance()->getGLProgram(cocos2d::GLProgram::SHADER_NAME_POSITION_COLOR);
    // On failure colorUniform is left unwritten, so the caller must check the result before using
    // the location.
    if (!program) return nullptr;
    program->retain();
    *colorUniform = program->getUniformLocation("u_color");
    return program;
}

void useProgram(cocos2d::GLProgram* program, int colorUniform, float opacity) {
    // The program must be current before its uniforms are set, and it must not be null, though
    // retainProgram can return null. An opacity of 0.5 sends 0.5 for red, green and blue as well
    // as alpha, as premultiplied colour expects.
    program->use();
    program->setUniformsForBuiltins();
    program->setUniformLocationWith4f(colorUniform, opacity, opacity, opacity, opacity);
}

void drawStrip(const cocos2d::Texture2D* texture, const float* vertices, const float* texCoords, int count) {
    draw(cocos2d::PrimitiveType::TRIANGLE_STRIP, texture, vertices, texCoords, count);
}

void drawLines(const float* vertices, const float* texCoords, int count) {
    // The null texture unbinds whatever an earlier strip left bound.
    draw(cocos2d::PrimitiveType::LINE_STRIP, nullptr, vertices, texCoords, count);
}

}  // namespace zqribbon
