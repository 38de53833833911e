#pragma once

#include <string>

// Text that a game's scripts make, made fit for the player's log: its control characters (C0,
// DEL and the UTF-8 C1 controls) are written as escapes, "\n", "\r", "\t" and "\u001b" and the
// like, as a script would write them. So one message stays one line, no line of a script's
// can pass for one of the player's own, and no escape sequence reaches the terminal. Where
// `keepLineBreaks`, line breaks and tabs stay as they are (a game's own log() lines).
//
// The text is UTF-8 (an error's message, as the engine gives it), or one byte a character,
// the character's low eight bits (what the log functions write of their arguments): then
// every byte from 0x80 to 0x9F is a C1 control.
enum class ZQTextBytes { kUtf8, kOneBytePerCharacter };
std::string zqShowControlCharacters(const std::string& text, ZQTextBytes bytes, bool keepLineBreaks = false);
