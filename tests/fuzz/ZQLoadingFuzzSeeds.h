#pragma once

#include <filesystem>

// Seeds of the loading fuzz targets: the sample game's data files of each pass.
void attributesSeeds(const std::filesystem::path& folder);
void connectionsSeeds(const std::filesystem::path& folder);
