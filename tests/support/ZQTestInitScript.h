#pragma once
// The start-up script as a game ships it, for tests and fuzz targets that run the real script
// host: the value constructors and the settings functions, which keep whatever the settings
// text holds.
namespace zqtest {

inline constexpr const char* kTestInitScript = R"JS(
function JSVec3(x, y, z) { this.x = x; this.y = y; this.z = z; }
function JSVec2(x, y) { this.x = x; this.y = y; }
function JSAABB(min, max) { this.min = min; this.max = max; }
function JSOBB(center, xAxis, yAxis, zAxis, extents) {
    this.center = center; this.xAxis = xAxis; this.yAxis = yAxis; this.zAxis = zAxis; this.extents = extents;
}
function JSRay(origin, direction) { this.origin = origin; this.direction = direction; }
var settings = {};
function JSONToSettings(text) { settings = JSON.parse(text); }
function SettingsToJSON() { return JSON.stringify(settings); }
function ResetSettings() { settings = {}; }
)JS";

}  // namespace zqtest
