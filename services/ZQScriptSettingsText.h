#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// What the scripts' SettingsToJSON gives the settings store: its text as the store keeps it,
// or why there is none.
struct ZQScriptSettingsText {
    enum class Outcome : uint8_t {
        kText,         // `text` holds it
        kNoText,       // the call failed or answered no string
        kOutOfMemory,  // the call failed: the scripts ran out of the memory the player gives them
        kTooLong,      // refused by its length before it was converted: longer than a start is
                       // sure to hand back and than one of this run did, or the store has no
                       // room for it
    };
    Outcome outcome = Outcome::kNoText;
    std::string text;
};

// What became of a stored settings text handed to the scripts' JSONToSettings at a load.
enum class ZQSettingsTakeBack : uint8_t {
    kTakenBack,  // the game's own JSONToSettings ran on the text and returned
    kRefused,    // it threw, or the scripts ran out of memory: the scripts start from settings of
                 // their own, which a save would write over the text
    kNotAsked,   // nothing ran on the text: the start-up scripts failed to load, the game defines
                 // no JSONToSettings, or its script engine cannot run
};

// Whether a settings text that takes that many bytes as stored may still be stored. The
// scripts count the bytes over the text's characters, which costs little, and ask before
// they convert it: a text of many megabytes of characters beyond one byte took seconds to
// convert at every save, only to be refused.
using ZQScriptSettingsRoom = std::function<bool(size_t bytes)>;
