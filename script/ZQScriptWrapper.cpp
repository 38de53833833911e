/*
 * Builds the text compiled for a component script by joining a fixed head, the script and a tail
 * generated from the callback names.
 */
#include "script/ZQScriptWrapper.h"

const char* const kZQScriptCallbacks[7] = {"init", "start", "onRemove", "update", "signal", "requested", "screenResize"};

namespace {

const char* const kHead = "function root() { var component = new ComponentScript();";
const char* const kEnd = "return component; } root();";

std::string tail() {
    std::string text;
    for (const char* name : kZQScriptCallbacks)
        text += std::string("if (typeof ") + name + " === \"function\") { component." + name + " = " + name + "; }";
    return text + kEnd;
}

}  // namespace

std::string zqWrapComponentScript(const std::string& script) {
    static const std::string kTail = tail();
    // The line break ends a // comment on the script's last line, which would otherwise swallow
    // the tail.
    return kHead + script + "\n" + kTail;
}
