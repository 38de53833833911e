#pragma once

#include <string>

// The player's own shader sources, built into it: the text kept under a path such as
// "shaders/ZQGenericPos.vsh", or null for a path it does not have.
const std::string* zqBuiltInShaderSource(const std::string& path);
