// Damaged and hostile resource files: what the player reads must be a regular file within
// its limit, pictures are measured before they are decoded, font numbers are checked before
// any conversion, and names in game files stay inside the game folder. Every refusal is a
// log line naming the file, never a hang, a runaway allocation or undefined behaviour.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "TempFolder.h"
#include "common/ZQLog.h"
#include "common/ZQLimits.h"
#include "common/ZQPngChunks.h"
#include "common/ZQPngInflation.h"
#include "engine/2d/BMFontConfiguration.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/null/NullRenderBackend.h"
#include "platform/ZQWindowIcon.h"
#include "tests/engine/support/AssetWriter.h"

using namespace cocos2d;

namespace {

using Bytes = std::vector<uint8_t>;

void putField(Bytes& b, uint32_t value, int bytes, bool bigEndian = false) {
    for (int i = 0; i < bytes; ++i) {
        const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
        b.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// The start of a PNG: its signature and a header of this size. Enough for the size to be
// read, as a decoder reads it before it allocates the pixels.
Bytes pngHeader(uint32_t width, uint32_t height) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putField(b, 13, 4, true);
    for (char c : std::string("IHDR")) b.push_back(static_cast<uint8_t>(c));
    putField(b, width, 4, true);
    putField(b, height, 4, true);
    for (uint8_t v : {8, 6, 0, 0, 0}) b.push_back(v);
    putField(b, 0, 4);  // CRC, unchecked
    putField(b, 0, 4, true);
    for (char c : std::string("IEND")) b.push_back(static_cast<uint8_t>(c));
    putField(b, 0, 4);
    return b;
}

// An icon file of one entry whose image is `image` (PNG), or a bitmap header of this size.
Bytes iconWith(const Bytes& image) {
    Bytes b;
    putField(b, 0, 2);
    putField(b, 1, 2);
    putField(b, 1, 2);
    for (uint8_t v : {0, 0, 0, 0}) b.push_back(v);
    putField(b, 1, 2);
    putField(b, 32, 2);
    putField(b, static_cast<uint32_t>(image.size()), 4);
    putField(b, 22, 4);
    b.insert(b.end(), image.begin(), image.end());
    return b;
}
Bytes bitmapHeader(uint32_t width, uint32_t height) {
    Bytes b;
    putField(b, 40, 4);
    putField(b, width, 4);
    putField(b, height * 2, 4);
    putField(b, 1, 2);
    putField(b, 32, 2);
    for (int i = 0; i < 6; ++i) putField(b, 0, 4);
    return b;
}

class ResourceFilesTest : public zqtest::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        zqSetLogSink([this](const std::string& line) { logLines.push_back(line); });
        ASSERT_TRUE(zqtest::writePng(folder.file("page.png"), 8, 8, [](int, int) { return zqtest::Rgba{9, 9, 9, 255}; }));
    }
    void TearDown() override {
        zqSetLogSink(nullptr);
        BMFontConfiguration::purgeCache();
        HeadlessEngineTest::TearDown();
    }
    bool loggedWith(const std::string& a, const std::string& b = "") const {
        return std::any_of(logLines.begin(), logLines.end(), [&](const std::string& l) {
            return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
        });
    }
    // A font file naming the page image, with one glyph line.
    std::string fontText(const std::string& charLine, const std::string& page = "page.png") const {
        return "info face=\"t\" size=8\ncommon lineHeight=8 base=7 scaleW=8 scaleH=8 pages=1\npage id=0 file=\"" +
               page + "\"\nchars count=1\n" + charLine + "\n";
    }

    zqtest::TempFolder folder;
    std::vector<std::string> logLines;
};

}  // namespace

// Each kind of file that is no plain file of a sane size, through each reader: refused at
// once with a line naming it (a pipe would block, /dev/zero would never end).
TEST_F(ResourceFilesTest, OnlyRegularFilesWithinTheLimitAreRead) {
    struct BadFile {
        const char* name;
        std::function<void(const std::string& path)> make;
        FileReadStatus status;
        const char* logged;
    };
    const BadFile badFiles[] = {
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         FileReadStatus::kNotRegular, "not a regular file"},
        {"a link to /dev/zero", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); },
         FileReadStatus::kNotRegular, "not a regular file"},
        {"a folder", [](const std::string& p) { ASSERT_TRUE(std::filesystem::create_directory(p)); },
         FileReadStatus::kNotRegular, "not a regular file"},
        {"a file beyond the limit",
         [](const std::string& p) {
             // Sparse: it takes no room, only its size is large.
             const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT, 0600);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(zq::limits::kMaxFileBytes + 1)), 0);
             ::close(fd);
         },
         FileReadStatus::kTooLarge, "larger than"},
    };
    struct Reader {
        const char* name;
        std::function<bool(const std::string& path)> read;  // true when it took the file
    };
    const Reader readers[] = {
        {"file access", [](const std::string& p) {
             Bytes bytes;
             return FileUtils::getInstance()->readFile(p, bytes) == FileReadStatus::kRead;
         }},
        {"image", [](const std::string& p) { return Image().initWithImageFile(p); }},
        {"font", [](const std::string& p) { return BMFontConfiguration::load(p) != nullptr; }},
        {"atlas", [](const std::string& p) {
             SpriteFrameCache::getInstance()->addSpriteFramesWithFile(p);
             return SpriteFrameCache::getInstance()->getSpriteFrameByName("frame") != nullptr;
         }},
    };
    int n = 0;
    for (const BadFile& bad : badFiles) {
        for (const Reader& reader : readers) {
            SCOPED_TRACE(std::string(bad.name) + " read as " + reader.name);
            const std::string path = folder.file("bad" + std::to_string(n++));
            bad.make(path);
            logLines.clear();
            EXPECT_EQ(checkRegularFile(path), bad.status);
            EXPECT_FALSE(reader.read(path));
            EXPECT_TRUE(loggedWith(bad.logged, path));
        }
    }
}

// Pictures are refused by the size their header gives, before their pixels are decoded:
// a few bytes may claim gigabytes. Each row is the smallest file that shows one limit.
TEST_F(ResourceFilesTest, PicturesBeyondTheLimitsAreRefusedBeforeDecoding) {
    const int side = zq::limits::kMaxImageSide;
    struct Case {
        const char* name;
        Bytes image;
    };
    const Case images[] = {
        {"16000 x 16000", pngHeader(16000, 16000)},
        {"wider than the limit", pngHeader(static_cast<uint32_t>(side) + 1, 1)},
        {"higher than the limit", pngHeader(1, static_cast<uint32_t>(side) + 1)},
        {"2^31 wide", pngHeader(0x80000000u, 1)},
    };
    const uint64_t decoderRuns = Image::decoderRuns().total();
    for (const Case& c : images) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file("big.png");
        std::filesystem::remove(path);
        folder.write("big.png", std::string(c.image.begin(), c.image.end()));
        logLines.clear();
        Image image;
        EXPECT_FALSE(image.initWithImageData(c.image.data(), c.image.size()));
        EXPECT_FALSE(image.initWithImageFile(path));
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_TRUE(loggedWith("[Image]", path));
    }
    EXPECT_EQ(Image::decoderRuns().total(), decoderRuns) << "decoded before it was refused";
    EXPECT_TRUE(Image::fitsLimits(side, side));
    EXPECT_FALSE(Image::fitsLimits(0, 5));

    const int iconSide = zq::limits::kMaxIconSide;
    const Case icons[] = {
        {"a PNG entry of 16384 x 32768", iconWith(pngHeader(16384, 32768))},
        {"a PNG entry one beyond the side", iconWith(pngHeader(static_cast<uint32_t>(iconSide) + 1, 16))},
        {"a bitmap entry one beyond the side", iconWith(bitmapHeader(static_cast<uint32_t>(iconSide) + 1, 16))},
    };
    for (const Case& c : icons) {
        SCOPED_TRACE(c.name);
        ZQIconImage icon;
        EXPECT_FALSE(zqDecodeIcon(c.image, &icon));
        EXPECT_TRUE(icon.rgba.empty());
    }
}

// A GL whose textures are smaller than the side limit: a picture read for a texture beyond
// its largest side is refused by its header, before it is decoded, with a line that says
// why; pixels given in code for such a texture are refused where it would be made. Pictures
// within it load.
TEST_F(ResourceFilesTest, PicturesBeyondTheLargestTextureAreRefusedBeforeDecoding) {
    class SmallTextures : public NullRenderBackend {
    public:
        TextureHandle createTexture(int, int, const uint8_t*) override { return ++made; }
        int maxTextureSide() const override { return 1024; }
        uint32_t made = 0;
    };
    auto backend = std::make_shared<SmallTextures>();
    director->getRenderer()->setBackend(backend);
    ASSERT_TRUE(zqtest::writeBlankPng(folder.file("wide.png"), 1025, 16, {1, 2, 3, 255}));
    ASSERT_TRUE(zqtest::writeBlankPng(folder.file("high.png"), 16, 1025, {1, 2, 3, 255}));
    ASSERT_TRUE(zqtest::writeBlankPng(folder.file("fits.png"), 1024, 1024, {1, 2, 3, 255}));
    const uint64_t decoderRuns = Image::decoderRuns().total();
    const uint64_t inflated = zq::zqPngBytesInflated().total();
    for (const char* name : {"wide.png", "high.png"}) {
        SCOPED_TRACE(name);
        logLines.clear();
        EXPECT_EQ(director->getTextureCache()->addImage(folder.file(name)), nullptr);
        EXPECT_TRUE(loggedWith("more than this GL takes as one texture (1024 a side)", folder.file(name)));
    }
    EXPECT_EQ(Image::decoderRuns().total(), decoderRuns) << "decoded before it was refused";
    EXPECT_EQ(zq::zqPngBytesInflated().total(), inflated) << "its data inflated before it was refused";
    EXPECT_EQ(backend->made, 0u);

    Texture2D* fits = director->getTextureCache()->addImage(folder.file("fits.png"));
    ASSERT_NE(fits, nullptr);
    EXPECT_EQ(fits->getPixelsWide(), 1024);
    EXPECT_EQ(backend->made, 1u);

    const std::vector<uint8_t> row(4 * 1025, 255);
    Texture2D* given = new Texture2D();
    logLines.clear();
    EXPECT_FALSE(given->initWithData(row.data(), 1025, 1));
    EXPECT_TRUE(loggedWith("[Texture2D] 1025 x 1 pixels is more than this GL takes as one texture"));
    EXPECT_EQ(given->getName(), 0u);
    given->release();
    director->getTextureCache()->removeAllTextures();
}

// A PNG chunk states its own length and the decoder grows its buffer to it before reading:
// a data chunk that claims more than the file holds is refused before decoding, in pictures
// and in icons alike. Pictures whose chunks fit still decode.
TEST_F(ResourceFilesTest, PictureChunksLongerThanTheFileAreRefusedBeforeDecoding) {
    const std::string whole = folder.file("page.png");
    const Bytes real = FileUtils::getInstance()->getDataFromFile(whole);
    ASSERT_FALSE(real.empty());
    // The 8 x 8 picture's header (signature and IHDR chunk: 33 bytes), then a data chunk of
    // `length` with `present` bytes of data and CRC actually in the file.
    auto withDataChunk = [&](uint32_t length, size_t present) {
        Bytes b(real.begin(), real.begin() + 33);
        putField(b, length, 4, true);
        for (char c : std::string("IDAT")) b.push_back(static_cast<uint8_t>(c));
        b.insert(b.end(), present, 0x5A);
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        bool fits;
    };
    const Case cases[] = {
        {"a picture as written", real, true},
        {"a data chunk claiming 1.6 GB", withDataChunk(0x63000000u, 17), false},
        {"a length beyond 2^31", withDataChunk(0x80000010u, 17), false},
        {"a data chunk one byte longer than the file", withDataChunk(14, 17), false},
        {"a data chunk whose CRC is cut off", withDataChunk(13, 15), false},
        {"bytes that are no PNG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0xFF, 0xFF, 0xFF}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zq::zqPngChunksFitFile(c.bytes.data(), c.bytes.size()), c.fits);
        if (c.fits) continue;
        const std::string path = folder.file("cut.png");
        std::filesystem::remove(path);
        folder.write("cut.png", std::string(c.bytes.begin(), c.bytes.end()));
        logLines.clear();
        Image image;
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_FALSE(image.initWithImageFile(path));
        EXPECT_TRUE(loggedWith("a chunk claims more bytes than the file holds", path));
        ZQIconImage icon;
        EXPECT_FALSE(zqDecodeIcon(iconWith(c.bytes), &icon));
    }
    Image image;
    EXPECT_TRUE(image.initWithImageFile(whole));
    EXPECT_EQ(image.getWidth(), 8);
}

// A PNG's image data inflate to whatever they hold, and the decoder takes all of it: data
// that inflate beyond the rows the header's picture holds are refused before decoding, in
// pictures and in icons alike. Pictures as encoders write them, interlaced or not, and with
// a few bytes to spare, still decode.
TEST_F(ResourceFilesTest, PictureDataInflatingBeyondThePictureAreRefusedBeforeDecoding) {
    struct Case {
        const char* name;
        int width, height;
        zqtest::BlankPngOptions options;
        bool decodes;
    };
    const Case cases[] = {
        {"as written", 33, 17, {}, true},
        {"interlaced", 33, 17, {true, 0}, true},
        {"interlaced, smaller than one block", 3, 2, {true, 0}, true},
        {"a few bytes to spare", 33, 17, {false, 16}, true},
        {"16 x 16 inflating to 64 MB", 16, 16, {false, size_t{64} << 20}, false},
        {"interlaced 16 x 16 inflating to 64 MB", 16, 16, {true, size_t{64} << 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(std::string(c.name) + ".png");
        ASSERT_TRUE(zqtest::writeBlankPng(path, c.width, c.height, {10, 20, 30, 255}, c.options));
        const Bytes bytes = FileUtils::getInstance()->getDataFromFile(path);
        EXPECT_EQ(zq::zqPngDataFitPicture(bytes.data(), bytes.size()), c.decodes);
        logLines.clear();
        Image image;
        EXPECT_EQ(image.initWithImageFile(path), c.decodes);
        EXPECT_EQ(image.getWidth(), c.decodes ? c.width : 0);
        if (c.decodes) {
            EXPECT_EQ(image.getData()[0], 10);
        } else {
            EXPECT_TRUE(loggedWith("its pixel data inflate beyond the picture's size", path));
        }
        ZQIconImage icon;
        EXPECT_EQ(zqDecodeIcon(iconWith(bytes), &icon), c.decodes);
    }
}

// A picture that does not decode is tried once, however many objects ask for it (a damaged
// one may be read nearly whole before it fails), until the textures are let go.
TEST_F(ResourceFilesTest, APictureThatDoesNotDecodeIsTriedOnce) {
    const std::string path = folder.write("notes.png", "plain text");
    const auto tries = [&] {
        return std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
            return line == "[Image] cannot decode the image: " + path;
        });
    };
    TextureCache* textures = director->getTextureCache();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(textures->addImage(path), nullptr);
    EXPECT_EQ(tries(), 1);
    textures->removeAllTextures();
    EXPECT_EQ(textures->addImage(path), nullptr);
    EXPECT_EQ(tries(), 2);
}

// Numbers of a font file that no conversion may meet: not finite, beyond int, negative
// code points. Each makes the font unreadable with a line naming the file; the same font
// with sound numbers loads.
TEST_F(ResourceFilesTest, FontNumbersOutOfRangeMakeTheFontUnreadable) {
    const std::string sound = "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0";
    const std::vector<std::string> broken = {
        "char id=65 x=inf y=0 width=4 height=4 xadvance=5 page=0",
        "char id=65 x=0 y=0 width=1e40 height=4 xadvance=5 page=0",
        "char id=65 x=0 y=0 width=4 height=nan xadvance=5 page=0",
        "char id=99999999999 x=0 y=0 width=4 height=4 xadvance=5 page=0",
        "char id=-1 x=0 y=0 width=4 height=4 xadvance=5 page=0",
        "char id=65 x=0 y=0 width=4 height=4 xadvance=5 page=1e10",
        "kerning first=65 second=4294967296 amount=1",
        "kerning first=65 second=66 amount=-inf",
    };
    folder.write("sound.fnt", fontText(sound));
    ASSERT_NE(BMFontConfiguration::load(folder.file("sound.fnt")), nullptr);
    for (size_t i = 0; i < broken.size(); ++i) {
        SCOPED_TRACE(broken[i]);
        const std::string path = folder.write("broken" + std::to_string(i) + ".fnt", fontText(sound + "\n" + broken[i]));
        logLines.clear();
        EXPECT_EQ(BMFontConfiguration::load(path), nullptr);
        EXPECT_TRUE(loggedWith("a number out of range", path));
    }
    logLines.clear();
    EXPECT_EQ(BMFontConfiguration::load(folder.file("missing.fnt")), nullptr);
    EXPECT_TRUE(loggedWith("cannot read the font (missing)", "missing.fnt"));
}

// Names of images in atlases and fonts resolve inside the game folder (the working folder,
// or for files outside it their own folder): "../" that climbs out and absolute names are
// refused with a line naming the file that holds them.
TEST_F(ResourceFilesTest, ResourceNamesInGameFilesStayInsideTheGameFolder) {
    std::filesystem::create_directories(folder.file("game/data/atlases"));
    std::filesystem::create_directories(folder.file("game/data/images"));
    std::filesystem::copy_file(folder.file("page.png"), folder.file("game/data/images/page.png"));
    std::filesystem::copy_file(folder.file("page.png"), folder.file("game/data/atlases/page.png"));
    // In a folder beside the game's whose name begins with the game folder's.
    std::filesystem::create_directories(folder.file("game2"));
    std::filesystem::copy_file(folder.file("page.png"), folder.file("game2/page.png"));
    const std::string outside = folder.file("page.png");  // beside the game folder
    struct Case {
        std::string name;
        bool taken;
    };
    const Case cases[] = {
        {"page.png", true},
        {"../images/page.png", true},
        {"./x/../page.png", true},
        {"../../../page.png", false},
        {"../../../game2/page.png", false},
        {"../../../../../../../../../../.." + outside, false},
        {outside, false},
        {"", false},
    };
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.file("game"));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected = c.taken ? (std::filesystem::path(folder.file("game/data/atlases")) / c.name)
                                                   .lexically_normal().string()
                                             : std::string();
        EXPECT_EQ(FileUtils::getInstance()->resolveResourceName("data/atlases/atlas.plist", c.name), expected);
        if (c.name.empty()) continue;

        const std::string atlas = "data/atlases/atlas" + std::to_string(n) + ".plist";
        const std::string frame = "frame" + std::to_string(n++);
        zqtest::writeTextFile(atlas, zqtest::atlasPlist(c.name, 8, 8, {{frame, 0, 0, 4, 4, false}}));
        const std::string font = "data/atlases/font" + std::to_string(n) + ".fnt";
        zqtest::writeTextFile(font, fontText("char id=65 x=0 y=0 width=4 height=4 xadvance=5 page=0", c.name));
        logLines.clear();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
        EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr, c.taken);
        EXPECT_EQ(BMFontConfiguration::load(font) != nullptr, c.taken);
        if (!c.taken) {
            EXPECT_TRUE(loggedWith("outside the game folder", atlas));
            EXPECT_TRUE(loggedWith("outside the game folder", font));
        }
    }
    std::filesystem::current_path(previous);
}
