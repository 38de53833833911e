/*
 * Generates the sample game's pictures, font files, sounds and icon from code and constants. The
 * pictures all go through writePngOrThrow, which asks a callback for the colour of each pixel.
 * Sounds are made by running sox and then lame as child processes, with a WAV file between them
 * that is removed afterwards. The atlas and font writers take their paths from the models, while
 * the other writers are given a path. Failures to write a picture or make a sound are turned into
 * std::runtime_error.
 */
#include "tools/sample_game/ZQSampleGameAssets.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "schema/ZQModelAtlas.h"
#include "schema/ZQModelFont.h"
#include "tests/engine/support/AssetWriter.h"
#include "tools/sample_game/ZQPixelFont.h"

namespace zqsample {
namespace {

// Frames sit this far apart, the gap filled with the frame's own colour, so that
// stretched frames never pick up their neighbours at the edges.
constexpr int kFramePadding = 2;
constexpr int kFontPixelSize = 4;
// Also written as a single byte into the icon's directory entry, so it has to stay below 256; the
// braced list there does not compile with a larger value.
constexpr int kIconSide = 32;

void makeParentFolder(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
}

// `pixel` gets x from the left and y from the top row and returns the colour with its alpha. The
// folder is made first so that the write can succeed in a fresh game folder.
void writePngOrThrow(const std::string& path, int width, int height,
                     const std::function<zqtest::Rgba(int, int)>& pixel) {
    makeParentFolder(path);
    if (!zqtest::writePng(path, width, height, pixel)) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened gives an empty vector, not an exception.
std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    makeParentFolder(path);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

// Runs a program with its arguments (no shell) and waits for it; false when it failed.
bool runProgram(const std::vector<std::string>& arguments) {
    // The pointers refer to the strings in `arguments`, which outlive the call. The const_cast
    // only suits execvp's signature, and the null pointer marks the end of the list.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // execvp looks the program up in PATH and returns only when it could not start it. The
        // child then leaves with _exit, which skips the parent's exit handlers and buffered
        // output, and 127 reaches the parent as a failure.
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    // Only a normal exit with code 0 counts as success; a program ended by a signal gives false.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Lays the swatches out in one row, in the order given, each in a square cell with padding on all
// four sides. The same cell arithmetic places the frames in the property list and colours the
// page, so the two must change together.
void writeAtlas(const std::string& folder, const ZQModelAtlas& atlas, const std::vector<AtlasSwatch>& swatches,
                int frameSide) {
    // With a frameSide of 64 a cell is 68 wide, and the frames start at x = 2, 70 and 138.
    const int cell = frameSide + 2 * kFramePadding;
    const int width = cell * static_cast<int>(swatches.size()), height = cell;
    std::vector<zqtest::AtlasFrame> frames;
    for (size_t i = 0; i < swatches.size(); ++i)
        frames.push_back({swatches[i].frameName, static_cast<int>(i) * cell + kFramePadding, kFramePadding, frameSide,
                          frameSide, false});
    const std::string page = folder + "/" + atlas.filePath();
    // The colour depends only on which cell x falls in, which is how the padding gets its frame's
    // colour. With 68-pixel cells, x = 67 still belongs to swatch 0 and x = 68 to swatch 1.
    writePngOrThrow(page, width, height, [&](int x, int) {
        const Color color = swatches[static_cast<size_t>(x / cell)].color;
        return zqtest::Rgba{color.r, color.g, color.b, 255};
    });
    const std::string plist = folder + "/" + atlas.plistFilePath();
    zqtest::writeTextFile(plist, zqtest::atlasPlist(std::filesystem::path(page).filename().string(), width, height, frames));
}

// The page is named after the font file, as "menu_0.png" for "menu.fnt", and lies beside it. The
// one pageName goes both to buildFont and to the written picture, so the two cannot differ.
void writeFont(const std::string& folder, const ZQModelFont& font) {
    const std::filesystem::path fnt = folder + "/" + font.filePath();
    const std::string pageName = fnt.stem().string() + "_0.png";
    const FontFiles files = buildFont(kFontPixelSize, pageName);
    writePngOrThrow((fnt.parent_path() / pageName).string(), files.pageWidth, files.pageHeight, [&](int x, int y) {
        // Pixels are stored row by row. Those that are off keep the text colour with alpha 0, so
        // smoothing at a glyph's edge mixes in no foreign colour.
        const bool on = files.pagePixels[static_cast<size_t>(y) * files.pageWidth + x];
        return zqtest::Rgba{kTextColor.r, kTextColor.g, kTextColor.b, static_cast<uint8_t>(on ? 255 : 0)};
    });
    makeParentFolder(fnt.string());
    zqtest::writeTextFile(fnt.string(), files.fntText);
}

void writeSound(const std::string& path, SoundKind kind) {
    makeParentFolder(path);
    const std::string wav = path + ".wav";
    // The -n stands for no input file: sox makes the tone itself, in one channel at 44100 Hz. What
    // follows "synth" depends on the kind of sound.
    std::vector<std::string> tone = {"sox", "-q", "-n", "-r", "44100", "-c", "1", wav, "synth"};
    if (kind == SoundKind::kClick) {
        // A sine of 880 Hz for 0.08 seconds with no fade-in and a fade-out over the last 0.05, so
        // the click does not end abruptly.
        tone.insert(tone.end(), {"0.08", "sine", "880", "fade", "0", "0.08", "0.05"});
    } else {
        // Four bars of a soft chord, repeating well when looped.
        tone.insert(tone.end(), {"4", "pluck", "C3", "pluck", "E3", "pluck", "G3", "vol", "0.3"});
    }
    // lame runs only if sox succeeded. The WAV file is removed in either case, before the
    // exception can leave the function.
    const bool made = runProgram(tone) && runProgram({"lame", "--quiet", "-b", "64", wav, path});
    std::remove(wav.c_str());
    if (!made) throw std::runtime_error("cannot make " + path + " (are sox and lame installed?)");
}

void writeSplash(const std::string& path) {
    const int width = static_cast<int>(kDesignWidth), height = static_cast<int>(kDesignHeight);
    // Both comparisons are strict: at a height of 500, rows 201 to 299 are lighter.
    writePngOrThrow(path, width, height, [&](int, int y) {
        // A lighter band across the middle.
        const bool band = y > height * 2 / 5 && y < height * 3 / 5;
        // Added to each channel and then cut to 8 bits, so a splash colour channel above 231 would
        // wrap round to a dark value.
        const uint8_t lift = band ? 24 : 0;
        return zqtest::Rgba{static_cast<uint8_t>(kSplashColor.r + lift), static_cast<uint8_t>(kSplashColor.g + lift),
                            static_cast<uint8_t>(kSplashColor.b + lift), 255};
    });
}

void writeIcon(const std::string& path) {
    // An icon file holding one 32 x 32 PNG image: a green square with a light border.
    const std::string png = path + ".png";
    // The border is three pixels wide: 0 to 2 and 29 to 31 in both directions.
    writePngOrThrow(png, kIconSide, kIconSide, [](int x, int y) {
        const bool border = x < 3 || y < 3 || x >= kIconSide - 3 || y >= kIconSide - 3;
        return border ? zqtest::Rgba{240, 240, 240, 255} : zqtest::Rgba{kPlayColor.r, kPlayColor.g, kPlayColor.b, 255};
    });
    // The PNG goes through a temporary file because its finished bytes and their count are both
    // needed for the icon.
    const std::vector<unsigned char> image = readFile(png);
    std::remove(png.c_str());
    const uint32_t size = static_cast<uint32_t>(image.size());
    // The image follows directly after the 6-byte header and one 16-byte entry, at byte 22. A
    // second image would need another entry and move this offset.
    constexpr uint32_t kImageOffset = 6 + 16;
    // Numbers wider than a byte are stored lowest byte first: an image of 300 bytes has its size
    // written as 44, 1, 0, 0.
    std::vector<unsigned char> icon = {0, 0, 1, 0, 1, 0,                                     // header: an icon, one image
                                       kIconSide, kIconSide, 0, 0, 1, 0, 32, 0,               // 32 x 32, 1 plane, 32 bits
                                       static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
                                       static_cast<unsigned char>(size >> 16), static_cast<unsigned char>(size >> 24),
                                       kImageOffset, 0, 0, 0};
    icon.insert(icon.end(), image.begin(), image.end());
    writeFile(path, icon);
}

}  // namespace zqsample
