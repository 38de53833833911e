#include "script/ZQScriptSettings.h"

#include <cstdio>

#include "script/ZQJsEngine.h"
#include "script/ZQJsNative.h"
#include "script/ZQScriptController.h"

namespace {

// The stored text is read back one byte per character, as script text is: a character
// beyond one byte cannot be stored as itself (cut to its low byte it could even become a
// quote and spoil the whole text). It is written as a JSON escape instead, which reads back
// as the same character inside a JSON string, where settings texts hold such characters.
std::optional<std::string> settingsBytes(JSContext* cx, JSString* text) {
    JS::RootedString rooted(cx, text);
    const size_t length = JS_GetStringLength(rooted);
    std::u16string chars(length, u'\0');
    if (!JS_CopyStringChars(cx, mozilla::Range<char16_t>(chars.data(), length), rooted)) return std::nullopt;
    std::string bytes;
    bytes.reserve(length);
    for (char16_t c : chars) {
        if (c <= 0xFF) {
            bytes += static_cast<char>(c);
            continue;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
        bytes += escape;
    }
    return bytes;
}

}  // namespace

std::optional<std::string> zqScriptSettingsToJson() {
    ZQScriptController* host = ZQScriptController::getInstance();
    if (!host->isAvailable()) return std::nullopt;
    JSContext* cx = host->getContext();
    JS::RootedObject global(cx, host->getGlobal());
    JS::RootedValue result(cx);
    if (!host->callMethodWithResult(global, "SettingsToJSON", JS::HandleValueArray::empty(), &result, false) ||
        !result.isString())
        return std::nullopt;
    return settingsBytes(cx, result.toString());
}

void zqScriptJsonToSettings(const std::string& text) {
    ZQScriptController* host = ZQScriptController::getInstance();
    if (!host->isAvailable()) return;
    JSContext* cx = host->getContext();
    JS::RootedObject global(cx, host->getGlobal());
    JS::RootedValueArray<1> args(cx);
    JSString* string = zqJsNewString(cx, text);
    if (!string) return;
    args[0].setString(string);
    host->callMethod(global, "JSONToSettings", args, false);
}

void zqScriptResetSettings() {
    ZQScriptController* host = ZQScriptController::current();
    if (!host || !host->isAvailable()) return;
    JSContext* cx = host->getContext();
    JS::RootedObject global(cx, host->getGlobal());
    host->callMethod(global, "ResetSettings", JS::HandleValueArray::empty(), false);
}
