/*
 * Joins the parts of a resource path without adding a separator, so the folder must bring its own.
 */
#include "schema/ZQResourcePath.h"

#include <algorithm>

namespace {

bool isSafeExtension(const std::string& extension) {
    return std::all_of(extension.begin(), extension.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace

std::string zqResourcePath(const std::string& folder, const char* stem, int id, const std::string& extension) {
    std::string path = folder;
    path += stem;
    // The cast makes a negative id a large one: -1 becomes 4294967295.
    path += std::to_string(static_cast<unsigned>(id));
    path += '.';
    if (isSafeExtension(extension)) path += extension;
    return path;
}
