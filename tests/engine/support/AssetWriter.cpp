#include "tests/engine/support/AssetWriter.h"

#include <stb_image_write.h>

#include <fstream>
#include <sstream>

namespace zqtest {

bool writePng(const std::string& path, int width, int height, const std::function<Rgba(int x, int y)>& pixel) {
    std::vector<uint8_t> data(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba c = pixel(x, y);
            uint8_t* p = &data[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return stbi_write_png(path.c_str(), width, height, 4, data.data(), width * 4) != 0;
}

void writeTextFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

bool writeDigitFont(const std::string& fontPath) {
    const size_t slash = fontPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : fontPath.substr(0, slash + 1);
    if (!writePng(folder + "digits.png", 64, 8, [](int, int) { return Rgba{255, 255, 255, 255}; })) return false;
    std::string text =
        "info face=\"Digits\" size=8\ncommon lineHeight=10 base=8 scaleW=64 scaleH=8 pages=1\n"
        "page id=0 file=\"digits.png\"\nchars count=10\n";
    for (int digit = 0; digit < 10; ++digit)
        text += "char id=" + std::to_string('0' + digit) + " x=" + std::to_string(digit * 6) +
                " y=0 width=6 height=8 xoffset=0 yoffset=1 xadvance=7 page=0 chnl=15\n";
    writeTextFile(fontPath, text);
    return true;
}

std::string atlasPlist(const std::string& textureFile, int width, int height, const std::vector<AtlasFrame>& frames) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    for (const AtlasFrame& f : frames) {
        out << "<key>" << f.name << "</key>\n<dict>\n"
            << "<key>frame</key><string>{{" << f.x << "," << f.y << "},{" << f.w << "," << f.h << "}}</string>\n"
            << "<key>offset</key><string>{0,0}</string>\n"
            << "<key>rotated</key>" << (f.rotated ? "<true/>" : "<false/>") << "\n"
            << "<key>sourceColorRect</key><string>{{0,0},{" << f.w << "," << f.h << "}}</string>\n"
            << "<key>sourceSize</key><string>{" << f.w << "," << f.h << "}</string>\n</dict>\n";
    }
    out << "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n"
        << "<key>size</key><string>{" << width << "," << height << "}</string>\n"
        << "<key>textureFileName</key><string>" << textureFile << "</string>\n</dict>\n</dict>\n</plist>\n";
    return out.str();
}

}  // namespace zqtest
