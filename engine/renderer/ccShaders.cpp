/*
 * GLSL sources for textured and plain-colour drawing, in the attribute and varying style.
 * CC_MVPMatrix and CC_Texture0 are not declared in them: they compile only with the built-in
 * uniforms put ahead.
 */
#include "engine/renderer/ccShaders.h"

namespace cocos2d {

const char* const ccPositionTextureA8Color_vert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const ccPositionTexture_uColor_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

// The colour multiplies the texel, alpha included: a u_color of (1, 1, 1, 0.5) halves the
// texture's alpha and leaves its colour.
const char* const ccPositionTexture_uColor_frag = R"(
uniform vec4 u_color;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_color;
}
)";

const char* const ccPosition_uColor_vert = R"(
attribute vec4 a_position;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
}
)";

const char* const ccPosition_uColor_frag = R"(
uniform vec4 u_color;
void main() {
    gl_FragColor = u_color;
}
)";

}  // namespace cocos2d
