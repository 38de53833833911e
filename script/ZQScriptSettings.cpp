#include "script/ZQScriptSettings.h"

#include <algorithm>
#include <cstdio>

#include "common/ZQLog.h"
#include "engine/platform/FileUtils.h"
#include "script/ZQJsEngine.h"
#include "script/ZQJsNative.h"
#include "script/ZQScriptController.h"
#include "script/ZQScriptLimits.h"

namespace {

size_t s_charactersConverted = 0;
// The bytes of the largest settings text a start of this run handed back whole to the
// scripts: a text no larger has been shown to go the whole way, whatever the bound.
size_t s_largestHandedBack = 0;

// The stored text is read back one byte per character, as script text is: a character
// beyond one byte cannot be stored as itself (cut to its low byte it could even become a
// quote and spoil the whole text). It is written as a JSON escape instead, which reads back
// as the same character inside a JSON string, where settings texts hold such characters.
// So is a zero, at which the store's file would end the text.
constexpr size_t kEscapeBytes = 6;  // "\u" and four hex digits

template <class Char>
bool storedAsItself(Char c) {
    if constexpr (sizeof(Char) == 1)
        return c != 0;
    else
        return c != 0 && c <= 0xFF;
}

// The bytes the text takes as stored, counted over its characters in place: what the
// store's room is asked before anything is converted.
template <class Char>
size_t storedBytes(const Char* chars, size_t length) {
    size_t bytes = length;
    for (size_t i = 0; i < length; ++i)
        if (!storedAsItself(chars[i])) bytes += kEscapeBytes - 1;
    return bytes;
}

template <class Char>
void appendStored(std::string& bytes, const Char* chars, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        const Char c = chars[i];
        if (storedAsItself(c)) {
            bytes += static_cast<char>(c);
            continue;
        }
        char escape[kEscapeBytes + 1];
        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
        bytes += escape;
    }
}

ZQScriptSettingsText settingsText(JSContext* cx, JS::HandleString text, const ZQScriptSettingsRoom& room) {
    // Read in place: a text of many megabytes is neither copied nor converted to be refused.
    // A text in pieces is made one before it is read, which only running out of memory fails.
    JSLinearString* linear = JS_EnsureLinearString(cx, text);
    if (!linear) {
        JS_ClearPendingException(cx);
        return {ZQScriptSettingsText::Outcome::kOutOfMemory, {}};
    }
    const size_t length = JS::GetLinearStringLength(linear);
    const bool latin1 = JS::LinearStringHasLatin1Chars(linear);
    size_t bytes = 0;
    {
        JS::AutoCheckCannotGC nogc;
        bytes = latin1 ? storedBytes(JS::GetLatin1LinearStringChars(nogc, linear), length)
                       : storedBytes(JS::GetTwoByteLinearStringChars(nogc, linear), length);
    }
    if (bytes > kZQScriptSettingsTextBytes && bytes > s_largestHandedBack) {
        if (s_largestHandedBack == 0)
            zqLog("[ZQScriptSettings] a settings text of %zu bytes is refused: larger than the %zu bytes a start is "
                  "sure to hand back; the value stored before is kept",
                  bytes, kZQScriptSettingsTextBytes);
        else
            zqLog("[ZQScriptSettings] a settings text of %zu bytes is refused: larger than the %zu bytes a start is "
                  "sure to hand back, and than the %zu bytes this run's start handed back; the value stored before "
                  "is kept",
                  bytes, kZQScriptSettingsTextBytes, s_largestHandedBack);
        return {ZQScriptSettingsText::Outcome::kTooLong, {}};
    }
    if (room && !room(bytes)) return {ZQScriptSettingsText::Outcome::kTooLong, {}};
    ZQScriptSettingsText settings{ZQScriptSettingsText::Outcome::kText, {}};
    settings.text.reserve(bytes);
    JS::AutoCheckCannotGC nogc;
    if (latin1)
        appendStored(settings.text, JS::GetLatin1LinearStringChars(nogc, linear), length);
    else
        appendStored(settings.text, JS::GetTwoByteLinearStringChars(nogc, linear), length);
    s_charactersConverted += length;
    return settings;
}

}  // namespace

ZQScriptSettingsText zqScriptSettingsToJson(const ZQScriptSettingsRoom& room) {
    ZQScriptController* host = ZQScriptController::getInstance();
    if (!host->isAvailable()) return {};
    JSContext* cx = host->getContext();
    JS::RootedValue result(cx);
    if (!host->callSettingsFunction("SettingsToJSON", JS::HandleValueArray::empty(), &result))
        return {host->lastCallRanOutOfMemory() ? ZQScriptSettingsText::Outcome::kOutOfMemory
                                               : ZQScriptSettingsText::Outcome::kNoText,
                {}};
    if (!result.isString()) return {};
    JS::RootedString text(cx, result.toString());
    return settingsText(cx, text, room);
}

size_t zqScriptSettingsCharactersConverted() { return s_charactersConverted; }

void zqScriptSettingsForgetTextsHandedBack() { s_largestHandedBack = 0; }

ZQSettingsTakeBack zqScriptJsonToSettings(const std::string& text) {
    ZQScriptController* host = ZQScriptController::getInstance();
    if (!host->isAvailable()) return ZQSettingsTakeBack::kNotAsked;
    JSContext* cx = host->getContext();
    JS::RootedObject global(cx, host->getGlobal());
    // Scripts without the function (no start-up script, one that does not compile or does not
    // define it) are asked nothing. It is called for all the same, so that the log says it is
    // missing, as for any call; the text is not made for it.
    bool defined = false;
    if (!JS_HasProperty(cx, global, "JSONToSettings", &defined)) JS_ClearPendingException(cx);
    if (!defined) {
        host->callMethod(global, "JSONToSettings", JS::HandleValueArray::empty(), false);
        return ZQSettingsTakeBack::kNotAsked;
    }
    JS::RootedValueArray<1> args(cx);
    JSString* string = zqJsNewString(cx, text);
    if (!string) {
        host->reportPendingException();
        return ZQSettingsTakeBack::kRefused;
    }
    args[0].setString(string);
    JS::RootedValue ignored(cx);
    if (!host->callSettingsFunction("JSONToSettings", args, &ignored)) return ZQSettingsTakeBack::kRefused;
    s_largestHandedBack = std::max(s_largestHandedBack, text.size());
    return host->startupScriptsFailed() ? ZQSettingsTakeBack::kNotAsked : ZQSettingsTakeBack::kTakenBack;
}

bool zqScriptGameHasStartupScripts() {
    const cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    for (const char* name : ZQScriptController::kStartupScripts) {
        cocos2d::FileReadStatus status = cocos2d::FileReadStatus::kMissing;
        files->fullPathForFilename(name, &status);
        if (status != cocos2d::FileReadStatus::kMissing) return true;
    }
    return false;
}

void zqScriptResetSettings() {
    ZQScriptController* host = ZQScriptController::current();
    if (!host || !host->isAvailable()) return;
    JSContext* cx = host->getContext();
    JS::RootedObject global(cx, host->getGlobal());
    host->callMethod(global, "ResetSettings", JS::HandleValueArray::empty(), false);
}
