#pragma once

namespace cocos2d {

// Shader sources built into the engine, for programs made from source (GLProgram adds the
// built-in uniforms ahead of them).

// Vertex stage of textured, vertex-coloured drawing: passes the colour on as
// "v_fragmentColor" and the texture coordinate as "v_texCoord", the names a fragment shader
// written for it reads.
extern const char* const ccPositionTextureA8Color_vert;

// Position and texture coordinate; the fragment is texture unit 0 times "u_color".
extern const char* const ccPositionTexture_uColor_vert;
extern const char* const ccPositionTexture_uColor_frag;

// Position only; the fragment is "u_color".
extern const char* const ccPosition_uColor_vert;
extern const char* const ccPosition_uColor_frag;

}  // namespace cocos2d
