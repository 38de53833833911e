// The shader sources of 3D drawing. They are written for GLSL 1.20 (attribute, varying,
// gl_FragColor), which the engine's program layer assumes when a source names no version,
// and they rely on its built-in uniforms: CC_MVMatrix is a mesh's model (world) matrix,
// CC_MVPMatrix the full transform, CC_Texture0 the mesh's texture. Shared pieces come in
// through "#pragma include " lines.
#include "scene3d/ZQShaderSources.h"

#include <unordered_map>

namespace {

// Vertex stage of the lit and unlit materials: world position and normal for the lights,
// the texture coordinate, and the position in the sun's shadow map, from a model-space
// position and normal.
const char* const kGenericPosInc = R"(attribute vec3 a_position;
attribute vec3 a_normal;
attribute vec2 a_texCoord;
uniform mat4 worldToLightViewportTexCoord;
uniform vec2 textureScale;
uniform vec2 textureOffset;
varying vec3 v_worldPosition;
varying vec3 v_normal;
varying vec2 v_texCoord;
varying vec4 v_shadowCoord;
void zqPlace(vec4 local, vec3 normal) {
    vec4 world = CC_MVMatrix * local;
    v_worldPosition = world.xyz;
    v_normal = mat3(CC_MVMatrix) * normal;
    v_texCoord = a_texCoord * textureScale + textureOffset;
    v_shadowCoord = worldToLightViewportTexCoord * world;
    gl_Position = CC_MVPMatrix * local;
}
)";

const char* const kGenericPos = R"(#pragma include ZQGenericPos.inc
void main() {
    zqPlace(vec4(a_position, 1.0), a_normal);
}
)";

// Skinned meshes: each vertex is moved by up to four bones of the matrix palette (three
// rows of a 3 x 4 matrix per bone, the bone's pose times its inverse bind pose), blended
// by the vertex's weights. The renderer gives the number of bones in the palette, 0 for a
// mesh that has no skin yet: such a mesh, and a vertex without weight, stay where the mesh
// has them. The factory defines ZQ_MAX_SKIN_BONES, the bones the palette can hold.
const char* const kGenericPosSkin = R"(#pragma include ZQGenericPos.inc
attribute vec4 a_blendWeight;
attribute vec4 a_blendIndex;
uniform vec4 matrixPalette[ZQ_MAX_SKIN_BONES * 3];
uniform int matrixPaletteBones;
vec4 zqRow0;
vec4 zqRow1;
vec4 zqRow2;
void zqAddBone(float index, float weight) {
    if (weight <= 0.0) return;
    int i = int(clamp(index, 0.0, float(matrixPaletteBones - 1)) + 0.5) * 3;
    zqRow0 += matrixPalette[i] * weight;
    zqRow1 += matrixPalette[i + 1] * weight;
    zqRow2 += matrixPalette[i + 2] * weight;
}
void main() {
    vec4 local = vec4(a_position, 1.0);
    if (matrixPaletteBones <= 0 || dot(max(a_blendWeight, vec4(0.0)), vec4(1.0)) <= 0.0) {
        zqPlace(local, a_normal);
        return;
    }
    zqRow0 = vec4(0.0);
    zqRow1 = vec4(0.0);
    zqRow2 = vec4(0.0);
    zqAddBone(a_blendIndex.x, a_blendWeight.x);
    zqAddBone(a_blendIndex.y, a_blendWeight.y);
    zqAddBone(a_blendIndex.z, a_blendWeight.z);
    zqAddBone(a_blendIndex.w, a_blendWeight.w);
    vec4 skinned = vec4(dot(zqRow0, local), dot(zqRow1, local), dot(zqRow2, local), 1.0);
    vec3 normal = vec3(dot(zqRow0.xyz, a_normal), dot(zqRow1.xyz, a_normal), dot(zqRow2.xyz, a_normal));
    zqPlace(skinned, normal);
}
)";

// Base colour: the material colour times the texture, the alpha test, the opacity rule.
// diffuseColor's alpha is 255 for an opaque material, 0..1 for a blended one. The mesh's
// own colour and texture (an OBJ model's material; white and none otherwise) come in per
// mesh from the renderer: its own texture shows where the material gives none.
const char* const kMaterialInc = R"(uniform vec4 diffuseColor;
uniform int hasTexture;
uniform vec3 meshColor;
uniform int meshOwnTexture;
uniform float incandescence;
uniform float alphaTestThreshold;
uniform int opacityState;
varying vec2 v_texCoord;
vec4 zqBaseColor() {
    vec4 texel = hasTexture != 0 || meshOwnTexture != 0 ? texture2D(CC_Texture0, v_texCoord) : vec4(1.0);
#ifdef ZQ_ALPHA_TEST
    if (texel.a * 255.0 < alphaTestThreshold) discard;
#endif
    float alpha = opacityState != 0 ? clamp(texel.a * diffuseColor.a, 0.0, 1.0) : 1.0;
    return vec4(diffuseColor.rgb * meshColor * texel.rgb, alpha);
}
)";

// The sun's shadow: 1 where lit, down to 1 - shadowIntensity in shadow.
const char* const kShadowInc = R"(uniform int hasShadowmapTexture;
uniform int receiveShadows;
uniform float shadowIntensity;
#ifdef ZQ_PCF_SHADOWS
uniform sampler2DShadow shadowMapTexture;
#else
uniform sampler2D shadowMapTexture;
#endif
float zqShadow(vec4 coord) {
    if (hasShadowmapTexture == 0 || receiveShadows == 0 || coord.w <= 0.0) return 1.0;
    vec3 c = coord.xyz / coord.w;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float bias = 0.003;
#ifdef ZQ_PCF_SHADOWS
    float lit = shadow2D(shadowMapTexture, vec3(c.xy, c.z - bias)).r;
#else
    float lit = texture2D(shadowMapTexture, c.xy).r < c.z - bias ? 0.0 : 1.0;
#endif
    return 1.0 - clamp(shadowIntensity, 0.0, 1.0) * (1.0 - lit);
}
)";

// Fog towards the scene's clear colour between the start and end distances.
const char* const kFogInc = R"(uniform int fogEnabled;
uniform float fogStartDistance;
uniform float fogEndDistance;
uniform vec4 fogColor;
uniform vec3 eyePosition;
vec3 zqFog(vec3 color, vec3 position) {
    if (fogEnabled == 0 || fogEndDistance <= fogStartDistance) return color;
    float d = length(eyePosition - position);
    float f = clamp((d - fogStartDistance) / (fogEndDistance - fogStartDistance), 0.0, 1.0);
    return mix(color, fogColor.rgb, f);
}
)";

// Up to seven lights (directional, point, spot) with the ambient colour; the shadow
// darkens what the directional light gives.
const char* const kLightingInc = R"(uniform int lightCount;
uniform float lightType[7];
uniform vec3 lightPosition[7];
uniform vec3 lightColor[7];
uniform float lightIntensity[7];
uniform vec3 lightDirection[7];
uniform float lightCutOffAngle[7];
uniform float lightInvertedRange[7];
uniform vec3 lightAmbientColor;
uniform float specularIntensity;
uniform float specularHardness;
vec3 zqLighting(vec3 position, vec3 normal, vec3 eye, float shadow) {
    vec3 n = normalize(normal);
    vec3 total = lightAmbientColor;
    vec3 toEye = normalize(eye - position);
    for (int i = 0; i < 7; ++i) {
        if (i >= lightCount) break;
        vec3 toLight;
        float attenuation = 1.0;
        if (lightType[i] > 0.5 && lightType[i] < 1.5) {
            toLight = -normalize(lightDirection[i]);
            attenuation = shadow;
        } else {
            vec3 d = lightPosition[i] - position;
            float dist = length(d);
            toLight = d / max(dist, 0.0001);
            attenuation = clamp(1.0 - dist * lightInvertedRange[i], 0.0, 1.0);
            if (lightType[i] > 1.5 && dot(-toLight, normalize(lightDirection[i])) < cos(radians(lightCutOffAngle[i])))
                attenuation = 0.0;
        }
        float diffuse = max(dot(n, toLight), 0.0);
        float specular = 0.0;
        if (specularIntensity > 0.0 && diffuse > 0.0)
            specular = pow(max(dot(reflect(-toLight, n), toEye), 0.0), max(specularHardness, 1.0)) * specularIntensity;
        total += lightColor[i] * lightIntensity[i] * attenuation * (diffuse + specular);
    }
    return total;
}
)";

const char* const kTextureShadow = R"(#pragma include ZQMaterial.inc
#pragma include ZQShadow.inc
#pragma include ZQFog.inc
#pragma include ZQLighting.inc
varying vec3 v_worldPosition;
varying vec3 v_normal;
varying vec4 v_shadowCoord;
void main() {
    vec4 base = zqBaseColor();
    vec3 light = zqLighting(v_worldPosition, v_normal, eyePosition, zqShadow(v_shadowCoord));
    vec3 color = base.rgb * light + base.rgb * incandescence;
    gl_FragColor = vec4(zqFog(color, v_worldPosition), base.a);
}
)";

const char* const kTextureUnlitShadow = R"(#pragma include ZQMaterial.inc
#pragma include ZQShadow.inc
#pragma include ZQFog.inc
uniform vec3 lightAmbientColor;
varying vec3 v_worldPosition;
varying vec3 v_normal;
varying vec4 v_shadowCoord;
void main() {
    vec4 base = zqBaseColor();
    vec3 color = base.rgb * zqShadow(v_shadowCoord);
    gl_FragColor = vec4(zqFog(color, v_worldPosition), base.a);
}
)";

// Depth only.
const char* const kShadowmapVsh = R"(attribute vec3 a_position;
void main() {
    gl_Position = CC_MVPMatrix * vec4(a_position, 1.0);
}
)";

const char* const kShadowmapFsh = R"(void main() {
    gl_FragColor = vec4(1.0);
}
)";

// The ground: a unit quad stretched to the rectangle "size" (half width, half length, in
// the entity's units) or, when that is empty, to the part of the plane in view
// ("borderCorners": smallest and largest x, smallest and largest z).
const char* const kGroundVsh = R"(attribute vec3 a_position;
attribute vec3 a_normal;
uniform vec2 size;
uniform vec4 borderCorners;
uniform mat4 viewProjectionMatrix;
uniform mat4 worldToLightViewportTexCoord;
uniform vec2 textureScale;
uniform vec2 textureOffset;
varying vec3 v_worldPosition;
varying vec3 v_normal;
varying vec2 v_texCoord;
varying vec4 v_shadowCoord;
void main() {
    vec3 local;
    if (size.x > 0.0 && size.y > 0.0) {
        local = vec3(a_position.x * size.x, 0.0, a_position.z * size.y);
    } else {
        local = vec3(a_position.x < 0.0 ? borderCorners.x : borderCorners.y, 0.0,
                     a_position.z < 0.0 ? borderCorners.z : borderCorners.w);
    }
    vec4 world = CC_MVMatrix * vec4(local, 1.0);
    v_worldPosition = world.xyz;
    v_normal = mat3(CC_MVMatrix) * a_normal;
    v_texCoord = local.xz * 0.5 * textureScale + textureOffset;
    v_shadowCoord = worldToLightViewportTexCoord * world;
    gl_Position = CC_MVPMatrix * vec4(local, 1.0);
}
)";

const char* const kGroundFsh = R"(#pragma include ZQShadow.inc
#pragma include ZQFog.inc
#pragma include ZQLighting.inc
uniform vec4 diffuseColor;
uniform int hasTexture;
varying vec3 v_worldPosition;
varying vec3 v_normal;
varying vec2 v_texCoord;
varying vec4 v_shadowCoord;
void main() {
    vec4 texel = hasTexture != 0 ? texture2D(CC_Texture0, fract(v_texCoord)) : vec4(1.0);
    vec3 base = diffuseColor.rgb * texel.rgb;
    vec3 light = zqLighting(v_worldPosition, v_normal, eyePosition, zqShadow(v_shadowCoord));
    gl_FragColor = vec4(zqFog(base * light, v_worldPosition), 1.0);
}
)";

// Full-screen effects: a quad in clip space sampling the previous image.
const char* const kOverlayVsh = R"(attribute vec3 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main() {
    v_texCoord = a_texCoord;
    gl_Position = vec4(a_position.xy, 0.0, 1.0);
}
)";

// Kernel 0 passes the picture through; grayscale gives equal red, green and blue; the
// picture is cut into pixelateAmount blocks when both are positive.
const char* const kSimpleEffectsFsh = R"(uniform sampler2D texture;
uniform int kernelEffectType;
uniform int grayscaleState;
uniform float kernelOffset;
uniform vec2 pixelateAmount;
varying vec2 v_texCoord;
void main() {
    vec2 uv = v_texCoord;
    if (pixelateAmount.x > 0.0 && pixelateAmount.y > 0.0)
        uv = (floor(uv * pixelateAmount) + 0.5) / pixelateAmount;
    vec4 color = texture2D(texture, uv);
    if (kernelEffectType == 1) {
        vec2 o = vec2(1.0 / max(kernelOffset, 1.0));
        color = 5.0 * color - texture2D(texture, uv + vec2(o.x, 0.0)) - texture2D(texture, uv - vec2(o.x, 0.0)) -
                texture2D(texture, uv + vec2(0.0, o.y)) - texture2D(texture, uv - vec2(0.0, o.y));
    }
    if (grayscaleState != 0) {
        float y = dot(color.rgb, vec3(0.2126, 0.7152, 0.0722));
        color.rgb = vec3(y);
    }
    gl_FragColor = vec4(color.rgb, 1.0);
}
)";

// One direction of a separable Gaussian blur: weights[0] at the centre, weights[i] on
// both sides at i pixel steps.
const char* const kGaussianBlurFsh = R"(uniform sampler2D texture;
uniform vec2 pixelSize;
uniform float weights[64];
uniform int passesCount;
uniform int horizontal;
uniform vec2 horizontalOffset;
uniform vec2 verticalOffset;
varying vec2 v_texCoord;
void main() {
    vec2 delta = horizontal != 0 ? vec2(pixelSize.x * horizontalOffset.x, 0.0)
                                : vec2(0.0, pixelSize.y * verticalOffset.y);
    vec4 sum = texture2D(texture, v_texCoord) * weights[0];
    for (int i = 1; i < 64; ++i) {
        if (i >= passesCount) break;
        sum += texture2D(texture, v_texCoord + delta * float(i)) * weights[i];
        sum += texture2D(texture, v_texCoord - delta * float(i)) * weights[i];
    }
    gl_FragColor = vec4(sum.rgb, 1.0);
}
)";

}  // namespace

const std::string* zqBuiltInShaderSource(const std::string& path) {
    static const std::unordered_map<std::string, std::string> sources = {
        {"shaders/ZQGenericPos.inc", kGenericPosInc},
        {"shaders/ZQGenericPos.vsh", kGenericPos},
        {"shaders/ZQGenericPosSkin.vsh", kGenericPosSkin},
        {"shaders/ZQMaterial.inc", kMaterialInc},
        {"shaders/ZQShadow.inc", kShadowInc},
        {"shaders/ZQFog.inc", kFogInc},
        {"shaders/ZQLighting.inc", kLightingInc},
        {"shaders/ZQTextureShadow.fsh", kTextureShadow},
        {"shaders/ZQTextureUnlitShadow.fsh", kTextureUnlitShadow},
        {"shaders/ZQShadowmap.vsh", kShadowmapVsh},
        {"shaders/ZQShadowmap.fsh", kShadowmapFsh},
        {"shaders/ZQTextureGround.vsh", kGroundVsh},
        {"shaders/ZQTextureGround.fsh", kGroundFsh},
        {"shaders/ZQTextureOverlay.vsh", kOverlayVsh},
        {"shaders/ZQTextureSimpleEffects.fsh", kSimpleEffectsFsh},
        {"shaders/ZQTextureGaussianBlur.fsh", kGaussianBlurFsh},
    };
    const auto found = sources.find(path);
    return found == sources.end() ? nullptr : &found->second;
}
