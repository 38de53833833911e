/*
 * Parses a text bitmap font into glyph, kerning and page tables and shares the result between
 * callers. A load looks in the cache by resolved path, and otherwise reads the bytes and parses
 * them line by line, splitting each line into fields and converting those through a NumberReader.
 * A font enters the cache only once the whole parse has succeeded, so a file that failed is read
 * again on the next load. The lookups answer from the tables, and the font holds a reference on
 * its page textures until it is destroyed.
 */
#include "engine/2d/BMFontConfiguration.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "common/ZQLog.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace cocos2d {

namespace {

// The map is built on the first call, so it is ready even for a caller that runs during static
// initialisation.
std::unordered_map<std::string, std::shared_ptr<BMFontConfiguration>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<BMFontConfiguration>> fonts;
    return fonts;
}

using Fields = std::map<std::string, std::string>;

// The key=value pairs of one line; values may be quoted ("Arial Bold", "page 0.png").
Fields fieldsOf(const std::string& line, std::string* tag) {
    Fields fields;
    size_t i = 0;
    // The carriage return counts as a space, so files with CRLF line ends leave none behind an
    // unquoted last value.
    auto skipSpaces = [&] { while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i; };
    skipSpaces();
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    *tag = line.substr(start, i - start);
    while (i < line.size()) {
        skipSpaces();
        start = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ') ++i;
        std::string key = line.substr(start, i - start);
        // A word without an equals sign is dropped. The scan stands at the space after it or at
        // the end of the line, so the loop still moves on.
        if (i >= line.size() || line[i] != '=') continue;
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            // An unclosed quote takes the rest of the line; i then lands one past the end, which
            // ends the outer loop.
            if (close == std::string::npos) close = line.size();
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(start, i - start);
        }
        // When a key is repeated on a line the last value wins, and a value without a key is
        // dropped.
        if (!key.empty()) fields[key] = value;
    }
    return fields;
}

// Numbers of a font file, read so that no text can reach an undefined conversion: a field
// that is not a finite number within its range marks the whole file as unreadable. An
// absent field reads as 0.
class NumberReader {
public:
    // Keeps a reference, so the fields must outlive the reader; parse makes both anew for each
    // line.
    explicit NumberReader(const Fields& fields) : _fields(fields) {}

    float real(const char* key) {
        const std::string* text = find(key);
        if (!text) return 0.0f;
        char* end = nullptr;
        const double value = std::strtod(text->c_str(), &end);
        // strtod leaves end at the start when it read no number, which tells empty text from a
        // real 0.
        if (end == text->c_str() || !std::isfinite(value) || std::fabs(value) > kMaxMagnitude) return fail();
        return static_cast<float>(value);
    }
    int integer(const char* key) { return static_cast<int>(whole(key, INT_MIN, INT_MAX)); }
    uint32_t codePoint(const char* key) { return static_cast<uint32_t>(whole(key, 0, UINT32_MAX)); }
    bool ok() const { return _ok; }

private:
    // Far beyond any page size or glyph metric, well inside float and int.
    static constexpr double kMaxMagnitude = 1.0e7;

    const std::string* find(const char* key) const {
        auto it = _fields.find(key);
        return it == _fields.end() ? nullptr : &it->second;
    }
    // Whole numbers are read as numbers too ("1e2", "12.0") and truncated, within range.
    long long whole(const char* key, long long lowest, long long highest) {
        const std::string* text = find(key);
        if (!text) return 0;
        char* end = nullptr;
        const double value = std::strtod(text->c_str(), &end);
        // The bounds lie one further out and are themselves excluded, because the cast below cuts
        // off the fraction. For a code point -0.5 passes and becomes 0, while -1 is refused;
        // 4294967295.5 passes and 4294967296 is refused.
        if (end == text->c_str() || !std::isfinite(value) || value <= static_cast<double>(lowest) - 1.0 ||
            value >= static_cast<double>(highest) + 1.0) {
            fail();
            return 0;
        }
        return static_cast<long long>(value);
    }
    // The flag is not set back, so one bad field condemns its line however many good ones follow.
    // The 0 lets real return the call directly.
    float fail() {
        _ok = false;
        return 0.0f;
    }

    const Fields& _fields;
    bool _ok = true;
};

}  // namespace

std::shared_ptr<BMFontConfiguration> BMFontConfiguration::load(const std::string& fntFile) {
    FileUtils* files = FileUtils::getInstance();
    // The font is read by the name the game gives, which the reader judges; its full path
    // (none for a refused name) only keys the cache and places the pages.
    const std::string path = files->resolvePath(fntFile);
    auto it = cache().find(path);
    // An empty path is shared by all refused names, so it never counts as a hit and the read below
    // decides.
    if (!path.empty() && it != cache().end()) return it->second;
    std::vector<uint8_t> bytes;
    const FileReadStatus status = files->readFile(fntFile, bytes);
    if (status != FileReadStatus::kRead) {
        zqLog("[BMFontConfiguration] cannot read the font (%s): %s", describeFileReadStatus(status), fntFile.c_str());
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it. When the parse fails,
    // dropping this pointer releases the pages gathered so far.
    std::shared_ptr<BMFontConfiguration> font(new BMFontConfiguration());
    if (!font->parse(std::string(bytes.begin(), bytes.end()), path)) return nullptr;
    cache().emplace(path, font);
    return font;
}

// Drops only the cache's own share: fonts still held elsewhere live on, and the next load of the
// same path parses the file again.
void BMFontConfiguration::purgeCache() { cache().clear(); }

BMFontConfiguration::~BMFontConfiguration() {
    for (auto& page : _pages) page.second->release();
}

// Returning false may leave the tables half filled, so the object must then be discarded, as load
// does. Lines with other tags are skipped.
bool BMFontConfiguration::parse(const std::string& text, const std::string& path) {
    std::istringstream lines(text);
    std::string line, tag;
    bool sawCommon = false;
    while (std::getline(lines, line)) {
        Fields fields = fieldsOf(line, &tag);
        NumberReader numbers(fields);
        if (tag == "common") {
            _lineHeight = numbers.real("lineHeight");
            sawCommon = true;
        } else if (tag == "page") {
            const std::string image = FileUtils::getInstance()->resolveResourceName(path, fields["file"]);
            if (image.empty()) {
                zqLog("[BMFontConfiguration] the font names a page outside the game folder: %s", path.c_str());
                return false;
            }
            Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(image);
            if (!texture) {
                zqLog("[BMFontConfiguration] cannot load the page image %s of the font: %s", image.c_str(), path.c_str());
                return false;
            }
            // Retained before the old page of the same id is released: if both are the same
            // texture, the opposite order could destroy it in between.
            texture->retain();
            int id = numbers.integer("id");
            if (_pages.count(id)) _pages[id]->release();
            // Stored even when the id was unreadable (then under 0), so the destructor balances
            // the retain after the check below rejects the file.
            _pages[id] = texture;
        } else if (tag == "char") {
            Glyph g;
            g.rect = Rect(numbers.real("x"), numbers.real("y"), numbers.real("width"), numbers.real("height"));
            g.xOffset = numbers.real("xoffset");
            g.yOffset = numbers.real("yoffset");
            g.xAdvance = numbers.real("xadvance");
            g.page = numbers.integer("page");
            _glyphs[numbers.codePoint("id")] = g;
        } else if (tag == "kerning") {
            _kernings[{numbers.codePoint("first"), numbers.codePoint("second")}] = numbers.real("amount");
        }
        // Checked once per line, after its values are stored; that is enough because a failure
        // discards the whole font.
        if (!numbers.ok()) {
            zqLog("[BMFontConfiguration] a number out of range on a \"%s\" line of the font: %s", tag.c_str(), path.c_str());
            return false;
        }
    }
    if (!sawCommon || _pages.empty()) {
        zqLog("[BMFontConfiguration] not a bitmap font (no \"common\" or \"page\" line): %s", path.c_str());
        return false;
    }
    return true;
}

// A glyph whose page was never declared counts as missing, so the page of a returned glyph has a
// texture.
const BMFontConfiguration::Glyph* BMFontConfiguration::glyph(uint32_t codePoint) const {
    auto it = _glyphs.find(codePoint);
    return it == _glyphs.end() || !_pages.count(it->second.page) ? nullptr : &it->second;
}

float BMFontConfiguration::kerning(uint32_t first, uint32_t second) const {
    // The pair is ordered: an amount given for A then V says nothing about V then A.
    auto it = _kernings.find({first, second});
    return it == _kernings.end() ? 0.0f : it->second;
}

Texture2D* BMFontConfiguration::pageTexture(int page) const {
    auto it = _pages.find(page);
    return it == _pages.end() ? nullptr : it->second;
}

}  // namespace cocos2d
