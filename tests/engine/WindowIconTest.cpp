/*
 * Checks icon decoding against files built byte by byte in memory, and window messages against
 * SDL's event queue. icoFile assembles a header, a directory and one uncompressed bitmap per size,
 * using put for each multi-byte number, so the expected colour and alpha of each pixel follow from
 * its coordinates. The decoding tests pass these bytes, whole or damaged, to zqDecodeIcon. The
 * message test needs SDL's event subsystem running before it posts, then polls the events in
 * posting order.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/ZQWindowIcon.h"
#include "platform/ZQWindowMessages.h"

namespace {

// Appends the low `bytes` bytes of value, lowest first: put(b, 0x0102, 2) adds 02, then 01. More
// than 4 bytes would shift a 32-bit value by its full width, which is undefined.
void put(std::vector<uint8_t>& b, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// An icon file holding one bitmap entry per size given, of `bpp` bits: pixel (x, y from
// the top) is red where x < y, else green; with 24 bits the mask makes column 0 clear.
std::vector<uint8_t> icoFile(const std::vector<int>& sizes, int bpp) {
    std::vector<uint8_t> file;
    put(file, 0, 2);
    put(file, 1, 2);
    put(file, static_cast<uint32_t>(sizes.size()), 2);
    std::vector<std::vector<uint8_t>> images;
    for (int s : sizes) {
        std::vector<uint8_t> dib;
        put(dib, 40, 4);
        put(dib, static_cast<uint32_t>(s), 4);
        // The header's height counts the colour rows and the mask rows together, so a 16-pixel
        // image states 32.
        put(dib, static_cast<uint32_t>(s * 2), 4);
        put(dib, 1, 2);
        put(dib, static_cast<uint32_t>(bpp), 2);
        for (int i = 0; i < 6; ++i) put(dib, 0, 4);
        // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, and (120 +
        // 31) / 32 * 4 gives 16.
        const int stride = ((s * bpp + 31) / 32) * 4;
        for (int row = s - 1; row >= 0; --row) {  // bottom-up
            std::vector<uint8_t> line;
            for (int x = 0; x < s; ++x) {
                bool red = x < row;
                line.push_back(0);                    // blue
                line.push_back(red ? 0 : 255);        // green
                line.push_back(red ? 255 : 0);        // red
                if (bpp == 32) line.push_back(255);   // alpha
            }
            line.resize(static_cast<size_t>(stride), 0);
            dib.insert(dib.end(), line.begin(), line.end());
        }
        const int maskStride = ((s + 31) / 32) * 4;
        for (int row = 0; row < s; ++row) {
            std::vector<uint8_t> mask(static_cast<size_t>(maskStride), 0);
            mask[0] = 0x80;  // column 0 transparent
            dib.insert(dib.end(), mask.begin(), mask.end());
        }
        images.push_back(dib);
    }
    // Image data starts after the 6-byte header and one 16-byte entry per size: 54 for three
    // sizes.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        // The size field is a single byte, so 256 is stored as 0.
        file.push_back(static_cast<uint8_t>(sizes[i] == 256 ? 0 : sizes[i]));
        file.push_back(static_cast<uint8_t>(sizes[i] == 256 ? 0 : sizes[i]));
        put(file, 0, 2);
        put(file, 1, 2);
        put(file, static_cast<uint32_t>(bpp), 2);
        put(file, static_cast<uint32_t>(images[i].size()), 4);
        put(file, offset, 4);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const auto& image : images) file.insert(file.end(), image.begin(), image.end());
    return file;
}

}  // namespace

TEST(WindowIcon, DecodesTheLargestBitmapOfAnIcoFile) {
    for (int bpp : {32, 24}) {
        ZQIconImage image;
        // The largest size sits in the middle, so taking simply the first or the last entry would
        // fail.
        ASSERT_TRUE(zqDecodeIcon(icoFile({16, 32, 8}, bpp), &image)) << bpp;
        EXPECT_EQ(image.width, 32);
        EXPECT_EQ(image.height, 32);
        auto at = [&](int x, int y) { return &image.rgba[static_cast<size_t>((y * 32 + x) * 4)]; };
        EXPECT_EQ(at(5, 20)[0], 255);  // x < y: red
        EXPECT_EQ(at(5, 20)[1], 0);
        EXPECT_EQ(at(20, 5)[1], 255);  // x > y: green
        EXPECT_EQ(at(20, 5)[3], 255);
        // 32-bit images carry their own alpha; 24-bit ones take the mask.
        EXPECT_EQ(at(0, 10)[3], bpp == 32 ? 255 : 0) << bpp;
    }
}

TEST(WindowIcon, RejectsWhatIsNotAnIcon) {
    std::vector<uint8_t> truncated = icoFile({16}, 32);
    // Half of 1150 bytes is 575: header and directory survive, but the entry still promises 1128
    // bytes from offset 22.
    truncated.resize(truncated.size() / 2);
    std::vector<uint8_t> wrongType = icoFile({16}, 32);
    wrongType[2] = 2;  // a cursor file
    for (const auto& bytes : {std::vector<uint8_t>{}, truncated, wrongType, std::vector<uint8_t>(64, 0xFF)}) {
        ZQIconImage image;
        EXPECT_FALSE(zqDecodeIcon(bytes, &image));
    }
}

TEST(WindowMessages, CloseAndWindowModeArriveAsEvents) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    zqPostWindowModeMessage(0x101);
    zqPostCloseMessage();
    SDL_Event event;
    ASSERT_TRUE(SDL_PollEvent(&event));
    // Starts at a value the low byte cannot yield, so a mode that was never written shows up.
    int mode = -1;
    EXPECT_TRUE(zqIsWindowModeMessage(event, &mode));
    EXPECT_EQ(mode, 1);  // the low byte
    ASSERT_TRUE(SDL_PollEvent(&event));
    EXPECT_EQ(event.type, static_cast<Uint32>(SDL_QUIT));
    EXPECT_FALSE(zqIsWindowModeMessage(event, &mode));
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
