#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

// The window icon from a Windows .ico file: the largest image in it, stored either as PNG
// or as a device-independent bitmap (32-bit with alpha, or 24-bit with the 1-bit mask).

struct ZQIconImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows from the top
};

// False when the bytes are not an icon file this understands.
bool zqDecodeIcon(const std::vector<uint8_t>& bytes, ZQIconImage* image);

// Sets the window's icon from the file; false (nothing changes) when it cannot be read.
bool zqSetWindowIconFromFile(SDL_Window* window, const std::string& path);
