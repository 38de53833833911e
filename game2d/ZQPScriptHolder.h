#pragma once

// The holder of the script object that mirrors a runtime object to the game's scripts.
// The script host provides the real holder; until an object is given a script object it
// holds nothing, and this empty base stands in its place.
class ZQPScriptHolder {
protected:
    ZQPScriptHolder() = default;
    ~ZQPScriptHolder() = default;
};
