#pragma once

#include <string>

namespace cocos2d {
class GLProgram;
class Texture2D;
}  // namespace cocos2d
class ZQModel;

// What trails and flags share: their texture (the model's "Texture" picture, else a file
// of the game's "/fx/" folder), the engine's textured-colour program, and drawing a strip.
namespace zqribbon {

// Retained; null when neither the model's picture nor the file gives one.
cocos2d::Texture2D* retainTexture(const ZQModel& model, const std::string& fallbackFile);
// The built-in program (retained) and its "u_color" location.
cocos2d::GLProgram* retainProgram(int* colorUniform);
// Uses the program with the current matrices and sets "u_color" to (o, o, o, o).
void useProgram(cocos2d::GLProgram* program, int colorUniform, float opacity);
// A triangle strip of `count` vertices, textured when `texture` is given, plain white
// otherwise; vertices and texture coordinates are x, y pairs.
void drawStrip(const cocos2d::Texture2D* texture, const float* vertices, const float* texCoords, int count);
// A line strip of `count` vertices.
void drawLines(const float* vertices, const float* texCoords, int count);

}  // namespace zqribbon
