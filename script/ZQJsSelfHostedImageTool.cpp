// Writes the compiled self-hosted code of the engine library this tool runs with as a C++
// source file holding one byte array (see ZQJsSelfHostedImage.h). Run by the build:
//
//     zq_js_self_hosted_image <output.cpp>
//
// When the library has no build id, or the engine writes no image, the array is empty and
// the player compiles the code at start as it did before images.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <js/Initialization.h>
#include <jsapi.h>

#include "script/ZQJsSelfHostedImage.h"

namespace {

std::vector<unsigned char> written;

bool keep(JSContext*, JS::SelfHostedCache image) {
    written.assign(image.begin(), image.end());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.cpp>\n", argv[0]);
        return 2;
    }
    if (zqJsUseEngineBuildId() && JS_Init()) {
        if (JSContext* cx = JS_NewContext(8 * 1024 * 1024)) {
            if (!JS::InitSelfHostedCode(cx, nullptr, keep)) written.clear();
            JS_DestroyContext(cx);
        }
        JS_ShutDown();
    }
    std::ofstream out(std::string(argv[1]) + ".part", std::ios::trunc);
    out << "// Written by zq_js_self_hosted_image for the engine library " << zqJsEngineBuildId() << ".\n"
        << "#include \"script/ZQJsSelfHostedImage.h\"\n\nnamespace {\n\n"
        << "alignas(16) const unsigned char kImage[] = {";
    for (size_t i = 0; i < written.size(); ++i) {
        if (i > 0) out << ',';
        if (i % 24 == 0) out << '\n';
        out << unsigned(written[i]);
    }
    // An array may not be empty: an image of no bytes holds one unused byte.
    if (written.empty()) out << "0";
    out << "};\n\n}  // namespace\n\n"
        << "const unsigned char* zqJsBuiltInSelfHostedImage() { return kImage; }\n"
        << "size_t zqJsBuiltInSelfHostedImageSize() { return " << written.size() << "; }\n";
    out.close();
    if (!out || std::rename((std::string(argv[1]) + ".part").c_str(), argv[1]) != 0) {
        std::fprintf(stderr, "zq_js_self_hosted_image: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
