#pragma once

#include <optional>
#include <string>

// The game scripts' settings functions, which the settings store calls (loudly) on the
// global object: the start-up scripts define them.

// SettingsToJSON(): its string answer; nothing when the call fails or answers no string.
std::optional<std::string> zqScriptSettingsToJson();
// JSONToSettings(text) with the text stored under "SettingsJS".
void zqScriptJsonToSettings(const std::string& text);
// ResetSettings(), only when the host already runs: a reset never starts the engine.
void zqScriptResetSettings();
