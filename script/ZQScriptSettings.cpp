#include "script/ZQScriptSettings.h"

#include "script/ZQJsEngine.h"
#include "script/ZQJsNative.h"
#include "script/ZQScriptController.h"

std::optional<std::string> zqScriptSettingsToJson() {
    ZQScriptController* host = ZQScriptController::getInstance();
    if (!host->isAvailable()) return std::nullopt;
    JSContext* cx = host->getContext();
    JS::RootedObject global(cx, host->getGlobal());
    JS::RootedValue result(cx);
    if (!host->callMethodWithResult(global, "SettingsToJSON", JS::HandleValueArray::empty(), &result, false) ||
        !result.isString())
        return std::nullopt;
    return zqJsBytes(cx, result.toString());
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
