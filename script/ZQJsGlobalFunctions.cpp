#include "script/ZQJsGlobalFunctions.h"

#include <cstdint>
#include <string>

#include "common/ZQControlCharacters.h"
#include "common/ZQLog.h"
#include "scene3d/ZQMath3D.h"
#include "script/ZQJsConversions.h"
#include "script/ZQJsNative.h"

namespace {

bool setTimeout(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

// Each argument's string form followed by one blank, after the prefix. An argument whose
// conversion fails is left out. The line is data, never a format.
bool logWithPrefix(JSContext* cx, unsigned argc, JS::Value* vp, const char* prefix) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (args.length() == 0) return true;
    std::string line = prefix;
    for (unsigned i = 0; i < args.length(); ++i) {
        std::string text;
        if (!zqJsToBytes(cx, args[i], &text)) {
            JS_ClearPendingException(cx);
            continue;
        }
        line += text;
        line += ' ';
    }
    // The game's own lines keep their line breaks and tabs; nothing else of the script's text
    // reaches the terminal raw.
    zqLog("%s", zqShowControlCharacters(line, ZQTextBytes::kOneBytePerCharacter, true).c_str());
    return true;
}

bool log(JSContext* cx, unsigned argc, JS::Value* vp) { return logWithPrefix(cx, argc, vp, "JS Log: "); }
bool warning(JSContext* cx, unsigned argc, JS::Value* vp) { return logWithPrefix(cx, argc, vp, "JS Log Warning: "); }
bool error(JSContext* cx, unsigned argc, JS::Value* vp) { return logWithPrefix(cx, argc, vp, "JS Log Error: "); }

// A channel of 0..1 as a byte: the integral part of channel x 255, its low 8 bits.
uint8_t channelByte(float channel) { return static_cast<uint8_t>(zqJsSaturatingInt(channel * 255.0f)); }

bool hsvToRgb(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 3) return zqJsFail(cx, "expecting 3 arguments - H, S, V");
    const float h = static_cast<float>(zqJsNumber(args[0]));
    const float s = static_cast<float>(zqJsNumber(args[1]));
    const float v = static_cast<float>(zqJsNumber(args[2]));
    float r = v, g = v, b = v;
    if (s > 0.0f) {
        float hue = h * 360.0f;
        if (hue >= 360.0f) hue = 0.0f;
        hue /= 60.0f;
        const int sector = zqJsSaturatingInt(hue);
        const float f = hue - static_cast<float>(sector);
        const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
        switch (sector) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
        }
    }
    args.rval().set(zqJsObjectOrNull(jsNewColor3B(cx, cocos2d::Color3B(channelByte(r), channelByte(g), channelByte(b)))));
    return true;
}

bool bezierPointNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (args.length() != 5) return true;
    const float t = static_cast<float>(zqJsNumber(args[0]));
    cocos2d::Vec3 points[4];
    for (int i = 0; i < 4; ++i) {
        // A point that cannot be read stays at the origin.
        if (!jsToVec3(cx, args[i + 1], &points[i])) JS_ClearPendingException(cx);
    }
    const cocos2d::Vec3 point = bezierPoint(t, points[0], points[1], points[2], points[3]);
    args.rval().set(zqJsObjectOrNull(jsNewVec3(cx, point)));
    return true;
}

}  // namespace

const std::vector<ZQJsGlobalFunction>& zqJsGlobalFunctions() {
    static const std::vector<ZQJsGlobalFunction> functions = {
        {"setTimeout", setTimeout, 2}, {"log", log, 1},       {"warning", warning, 1},
        {"error", error, 1},           {"bezierPoint", bezierPointNative, 5}, {"HSVtoRGB", hsvToRgb, 3},
    };
    return functions;
}
