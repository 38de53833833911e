#pragma once

#include <functional>
#include <string>

class ZQScreenScene3D;

namespace cocos2d {
class GLProgramState;
}

// Kinds of program the 3D drawing asks for.
enum ZQShaderKind : int {
    kShaderMaterialDefault = 0,  // lit
    kShaderMaterialUnlit = 1,
    kShaderMaterialMatCap = 2,  // has no program
    kShaderShadowmap = 3,
    kShaderSimplePostEffect = 4,
    kShaderGaussianBlurPostEffect = 5,
    kShaderMaterialGround = 6,
};

// The program cache key of a kind and variant: "MaterialDefault" or "MaterialUnlit"
// followed by "AlphaTest" and "Skin" as asked, the fixed keys of the post effects and the
// ground; empty for the kinds that have no cached program.
std::string zqShaderCacheKey(int kind, bool alphaTest, bool skin);

// A fresh program state (autoreleased) on the kind's program, built and cached on first
// use ("Compiling Shader for: <key>" in the log). With a scene, the lit, unlit and ground
// kinds get the scene-wide uniforms: ambient light, shadow and fog values of its sun and
// model read now, fog colour, eye position, light matrix and shadow map as callbacks that
// follow the scene; a scene without a sun leaves the sun's values unset. Null for a kind
// without a program and for a program that does not build (logged, not cached). Kind 3
// returns the one shadow-map state of the process.
cocos2d::GLProgramState* createShaderProgramState(int kind, ZQScreenScene3D* scene, bool alphaTest, bool skin);

// The resolved sources and the compile-time header a kind's program is built from (the
// shadow-map kind included); false for a kind without a program.
struct ZQShaderSources {
    std::string vertex, fragment, header;
};
bool zqShaderSources(int kind, bool alphaTest, bool skin, ZQShaderSources* out);

// The source under a path such as "shaders/ZQGenericPos.vsh" with its include lines
// resolved: a line that starts with "#pragma include " followed by a name is replaced by
// the text of "shaders/" + name, itself resolved. A name that is missing or empty, holds
// "..", starts with "/", or lies beyond eight nested includes keeps its line (logged).
std::string loadShaderSource(const std::string& path);

// Where sources come from: the built-in ones unless a test installs another reader (an
// empty function restores the built-in one). A missing file reads as empty.
using ZQShaderSourceReader = std::function<std::string(const std::string& path)>;
void setShaderSourceReader(ZQShaderSourceReader reader);
