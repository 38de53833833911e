#pragma once

#include <string>

#include <js/TypeDecls.h>

// The text a script error's log line gives a thrown value. The engine's report builder gives
// it as a C string, which ends at the first NUL of the value's message: this is the builder's
// text (`builderText`, may be null) with the rest of the message after it, as far as a log
// line reaches, each NUL written as "\u0000" (as a script would write it). The message is
// read without running any script: a string thrown as it is, an error object's own message;
// other values keep the builder's text.
std::string zqScriptThrownText(JSContext* cx, JS::HandleValue thrown, const char* builderText);
