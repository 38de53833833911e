#include "tests/e2e/ZQXScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

namespace zqtest {
namespace {

// The byte of a pixel value under one of the visual's colour masks.
uint8_t channel(unsigned long value, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long top = mask >> shift;
    return static_cast<uint8_t>(((value & mask) >> shift) * 255 / top);
}

}  // namespace

bool XScreenShot::take() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) {
        XCloseDisplay(display);
        return false;
    }
    m_width = attributes.width;
    m_height = attributes.height;
    m_pixels.resize(static_cast<size_t>(m_width) * m_height);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const unsigned long value = XGetPixel(image, x, y);
            m_pixels[static_cast<size_t>(y) * m_width + x] = {channel(value, image->red_mask),
                                                               channel(value, image->green_mask),
                                                               channel(value, image->blue_mask), 255};
        }
    XDestroyImage(image);
    XCloseDisplay(display);
    return true;
}

Rgba XScreenShot::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 255};
    return m_pixels[static_cast<size_t>(y) * m_width + x];
}

bool XScreenShot::savePng(const std::string& path) const {
    return writePng(path, m_width, m_height, [this](int x, int y) { return pixel(x, y); });
}

std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    return output;
}

}  // namespace zqtest
