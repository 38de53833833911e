#pragma once

#include <cstddef>
#include <string>

#include "services/ZQScriptSettingsText.h"

// The game scripts' settings functions, which the settings store calls (loudly) on the
// global object: the start-up scripts define them.

// SettingsToJSON(): its string answer as the store keeps it, unless the room refuses the
// bytes it would take (counted, not converted: then it is not converted at all); no text
// when the call fails or answers no string.
ZQScriptSettingsText zqScriptSettingsToJson(const ZQScriptSettingsRoom& room);
// JSONToSettings(text) with the text stored under "SettingsJS".
void zqScriptJsonToSettings(const std::string& text);
// ResetSettings(), only when the host already runs: a reset never starts the engine.
void zqScriptResetSettings();
// The characters of settings texts converted for the store so far, in this process: a text
// refused by its length adds none.
size_t zqScriptSettingsCharactersConverted();
