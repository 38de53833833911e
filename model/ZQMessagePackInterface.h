#pragma once

#include <set>
#include <string>

class ZQPackContext;

// Everything stored in the game data: models, attributes and animation curves. Each
// writes and reads itself as key-id maps in two passes: attributes, then connections.
class ZQMessagePackInterface {
public:
    // Adds every key name the object writes to the process-wide set of key names. Nothing
    // in the player starts a collection; test fixtures use it to build a key table.
    virtual void collectKeys() = 0;
    virtual void packAttributes(ZQPackContext& context) = 0;
    virtual void unpackAttributes(ZQPackContext& context) = 0;
    virtual void packConnections(ZQPackContext& context) {}
    virtual void unpackConnections(ZQPackContext& context) {}

protected:
    ~ZQMessagePackInterface() = default;
};

// The process-wide set that collectKeys fills.
std::set<std::string>& zqCollectedKeys();
void zqCollectKey(const std::string& name);
