#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

// The window icon from a Windows .ico file: the largest image in it, stored either as PNG
// or as a device-independent bitmap (32-bit with alpha, or 24-bit with the 1-bit mask).
// Sides beyond the icon limit of common/ZQLimits.h are refused before anything is decoded.

struct ZQIconImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows from the top
};

// False when the bytes are not an icon file this understands.
bool zqDecodeIcon(const std::vector<uint8_t>& bytes, ZQIconImage* image);

// Sets the window's icon from the bytes of an icon file; false (nothing changes) when they
// are not one. The file is read by the caller, through the engine's file access.
bool zqSetWindowIcon(SDL_Window* window, const std::vector<uint8_t>& bytes);
