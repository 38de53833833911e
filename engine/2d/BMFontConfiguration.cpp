#include "engine/2d/BMFontConfiguration.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace cocos2d {

namespace {

std::unordered_map<std::string, std::shared_ptr<BMFontConfiguration>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<BMFontConfiguration>> fonts;
    return fonts;
}

// The key=value pairs of one line; values may be quoted ("Arial Bold", "page 0.png").
std::map<std::string, std::string> fieldsOf(const std::string& line, std::string* tag) {
    std::map<std::string, std::string> fields;
    size_t i = 0;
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
        if (i >= line.size() || line[i] != '=') continue;
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) close = line.size();
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(start, i - start);
        }
        if (!key.empty()) fields[key] = value;
    }
    return fields;
}

float number(const std::map<std::string, std::string>& fields, const char* key) {
    auto it = fields.find(key);
    return it == fields.end() ? 0.0f : std::strtof(it->second.c_str(), nullptr);
}

// Ids and page numbers are whole numbers: read as such (a fraction is cut off), and held
// within the int range whatever the file says, never converted from a float out of range.
int integer(const std::map<std::string, std::string>& fields, const char* key) {
    auto it = fields.find(key);
    if (it == fields.end()) return 0;
    const long long value = std::strtoll(it->second.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// A character code: its bits as the file gives them (-1 is 0xFFFFFFFF, as in the format).
uint32_t codePoint(const std::map<std::string, std::string>& fields, const char* key) {
    return static_cast<uint32_t>(integer(fields, key));
}

}  // namespace

std::shared_ptr<BMFontConfiguration> BMFontConfiguration::load(const std::string& fntFile) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fntFile);
    if (fullPath.empty()) return nullptr;
    auto it = cache().find(fullPath);
    if (it != cache().end()) return it->second;
    std::shared_ptr<BMFontConfiguration> font(new BMFontConfiguration());
    std::string folder = fullPath.substr(0, fullPath.find_last_of('/') + 1);
    if (!font->parse(FileUtils::getInstance()->getStringFromFile(fullPath), folder)) return nullptr;
    cache().emplace(fullPath, font);
    return font;
}

void BMFontConfiguration::purgeCache() { cache().clear(); }

BMFontConfiguration::~BMFontConfiguration() {
    for (auto& page : _pages) page.second->release();
}

bool BMFontConfiguration::parse(const std::string& text, const std::string& folder) {
    std::istringstream lines(text);
    std::string line, tag;
    bool sawCommon = false;
    while (std::getline(lines, line)) {
        auto fields = fieldsOf(line, &tag);
        if (tag == "common") {
            _lineHeight = number(fields, "lineHeight");
            sawCommon = true;
        } else if (tag == "page") {
            Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(folder + fields["file"]);
            if (!texture) return false;
            texture->retain();
            int id = integer(fields, "id");
            if (_pages.count(id)) _pages[id]->release();
            _pages[id] = texture;
        } else if (tag == "char") {
            Glyph g;
            g.rect = Rect(number(fields, "x"), number(fields, "y"), number(fields, "width"), number(fields, "height"));
            g.xOffset = number(fields, "xoffset");
            g.yOffset = number(fields, "yoffset");
            g.xAdvance = number(fields, "xadvance");
            g.page = integer(fields, "page");
            _glyphs[codePoint(fields, "id")] = g;
        } else if (tag == "kerning") {
            _kernings[{codePoint(fields, "first"), codePoint(fields, "second")}] =
                number(fields, "amount");
        }
    }
    return sawCommon && !_pages.empty();
}

const BMFontConfiguration::Glyph* BMFontConfiguration::glyph(uint32_t codePoint) const {
    auto it = _glyphs.find(codePoint);
    return it == _glyphs.end() || !_pages.count(it->second.page) ? nullptr : &it->second;
}

float BMFontConfiguration::kerning(uint32_t first, uint32_t second) const {
    auto it = _kernings.find({first, second});
    return it == _kernings.end() ? 0.0f : it->second;
}

Texture2D* BMFontConfiguration::pageTexture(int page) const {
    auto it = _pages.find(page);
    return it == _pages.end() ? nullptr : it->second;
}

}  // namespace cocos2d
