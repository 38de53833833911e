#pragma once

#include <string>

// The text the host compiles for a component script: the script becomes the body of one
// function, root(), which makes the component's script object, copies the script's
// callbacks that exist onto it and returns it, so that every component of a model gets its
// own copy of the script's top-level state. The head has no line break, so the script's
// first line is line 1 and error lines are the script's own.
std::string zqWrapComponentScript(const std::string& script);

// The callbacks copied onto the script object, in the wrapper's order.
extern const char* const kZQScriptCallbacks[7];
