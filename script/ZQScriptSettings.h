#pragma once

#include <cstddef>
#include <string>

#include "services/ZQScriptSettingsText.h"

// The game scripts' settings functions, which the settings store calls (loudly) on the
// global object: the start-up scripts define them.

// Called by the player itself, the settings functions run within a budget of their own
// (kZQScriptSettingsCallBudget), also while the player closes; called from inside a script's
// call (System.save()), they are part of it (see ZQScriptController::callSettingsFunction).

// SettingsToJSON(): its string answer as the store keeps it, unless it would take more bytes
// than a start is sure to hand back (kZQScriptSettingsTextBytes) and than the largest text a
// start of this run did hand back (refused with a log line), or than the room grants (counted,
// not converted: then it is not converted at all); no text when the call fails (out of memory
// when the scripts ran out of it) or answers no string.
ZQScriptSettingsText zqScriptSettingsToJson(const ZQScriptSettingsRoom& room);
// JSONToSettings(text) with the text stored under "SettingsJS": taken back when the game's own
// function ran on it and returned, from start-up scripts that loaded whole; refused when the
// text could not be made a string for them or the call failed (it threw, or the scripts ran
// out of memory). Nothing is asked (kNotAsked) of scripts without the function (none at all,
// start-up scripts that do not compile, or that do not define it), nor of a host whose engine
// could not start; and a call that returned from start-up scripts that failed to load took the
// text back into only part of the game's scripts, which asks nothing either. A text the
// scripts took is remembered by its size for the saves of the run (above).
ZQSettingsTakeBack zqScriptJsonToSettings(const std::string& text);
// Whether the game has start-up scripts at all (there, whatever their state): a game with
// none keeps no settings text, and the player alone reads all the store holds.
bool zqScriptGameHasStartupScripts();
// ResetSettings(), only when the host already runs: a reset never starts the engine.
void zqScriptResetSettings();
// The characters of settings texts converted for the store so far, in this process: a text
// refused by its length adds none.
size_t zqScriptSettingsCharactersConverted();
// Forgets the texts handed back so far, as a new run of the player would (tests).
void zqScriptSettingsForgetTextsHandedBack();
