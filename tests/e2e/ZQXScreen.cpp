/*
 * Copies pixels of the X root window into memory as RGBA, and runs shell commands for their
 * output. A successful take() replaces the stored area and pixels, turning raw pixel values into
 * bytes through one Channel per colour mask; pixel() and savePng() then work from that copy with
 * no display connection. A failed take() leaves the earlier picture in place.
 */
#include "tests/e2e/ZQXScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>

namespace zqtest {
namespace {

// One colour channel of the visual: where its mask sits in a pixel value and its largest value.
class Channel {
public:
    explicit Channel(unsigned long mask) : m_mask(mask) {
        // A zero mask has no set bit, so the shift loop below would never end.
        if (mask == 0) return;
        while (!((mask >> m_shift) & 1)) ++m_shift;
        m_top = mask >> m_shift;
    }
    // The channel's byte in a pixel value.
    uint8_t of(unsigned long value) const {
        // Scales the channel to 0..255 whatever its width: with mask 0xF800 the shift is 11 and
        // the top 31, so a field of 16 gives 16 * 255 / 31 = 131.
        return m_mask == 0 ? 0 : static_cast<uint8_t>(((value & m_mask) >> m_shift) * 255 / m_top);
    }

private:
    unsigned long m_mask;
    int m_shift = 0;
    unsigned long m_top = 1;
};

}  // namespace

bool XScreenShot::take(const ScreenArea& area) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    // Within the screen: the server refuses to read beyond it.
    ScreenArea read{0, 0, attributes.width, attributes.height};
    if (area.width > 0 && area.height > 0) {
        read.x = std::clamp(area.x, 0, attributes.width);
        read.y = std::clamp(area.y, 0, attributes.height);
        // Measured from the clamped corner: x -10 and width 100 leave 90 pixels from 0. An area
        // wholly off the screen ends at zero or less, and take() fails.
        read.width = std::min(area.x + area.width, attributes.width) - read.x;
        read.height = std::min(area.y + area.height, attributes.height) - read.y;
    }
    XImage* image = read.width > 0 && read.height > 0
                        ? XGetImage(display, root, read.x, read.y, static_cast<unsigned>(read.width),
                                    static_cast<unsigned>(read.height), AllPlanes, ZPixmap)
                        : nullptr;
    if (!image) {
        XCloseDisplay(display);
        return false;
    }
    m_area = read;
    m_pixels.resize(static_cast<size_t>(read.width) * read.height);
    const Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
    for (int y = 0; y < read.height; ++y)
        for (int x = 0; x < read.width; ++x) {
            const unsigned long value = XGetPixel(image, x, y);
            m_pixels[static_cast<size_t>(y) * read.width + x] = {red.of(value), green.of(value), blue.of(value), 255};
        }
    XDestroyImage(image);
    XCloseDisplay(display);
    return true;
}

Rgba XScreenShot::pixel(int x, int y) const {
    x -= m_area.x;
    y -= m_area.y;
    if (x < 0 || y < 0 || x >= m_area.width || y >= m_area.height) return {0, 0, 0, 255};
    return m_pixels[static_cast<size_t>(y) * m_area.width + x];
}

bool XScreenShot::savePng(const std::string& path) const {
    // The writer counts from 0, while pixel() expects screen coordinates.
    return writePng(path, m_area.width, m_area.height,
                    [this](int x, int y) { return pixel(m_area.x + x, m_area.y + y); });
}

// Standard error is not captured and the exit status is dropped; if the pipe cannot be opened, the
// answer is empty.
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
