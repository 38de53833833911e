#pragma once

#include <string>

// The path of a resource file that a model names by its id: folder, stem, the id as an
// unsigned decimal number, a dot and the extension ("data/images/ZQModelSprite_ID31.png").
// Extensions come from game data; one holding anything but ASCII letters, digits and '_'
// is left out (the path then ends in the dot), so data can never name a file outside
// the resource folder.
std::string zqResourcePath(const std::string& folder, const char* stem, int id, const std::string& extension);
