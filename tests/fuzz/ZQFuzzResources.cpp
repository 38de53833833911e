/*
 * Prepares, once per process, the folder and headless engine that fuzz targets work with, and
 * writes their input there as files. The other functions reach the folder through zqFuzzFolder, so
 * whichever is called first does the set-up, and an exit handler removes the folder again.
 */
#include "tests/fuzz/ZQFuzzResources.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/ZQLog.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "tests/support/ZQTestInitScript.h"

namespace {

// Built before removeFolder is registered with atexit, so the string is destroyed only after that
// handler has run.
std::string& folderPath() {
    static std::string path;
    return path;
}

void removeFolder() {
    // With an error code, remove_all reports a failed deletion without a filesystem exception
    // during exit.
    std::error_code ignored;
    if (!folderPath().empty()) std::filesystem::remove_all(folderPath(), ignored);
}

}  // namespace

const std::vector<std::uint8_t>& zqFuzzPagePng() {
    static const std::vector<std::uint8_t> png = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
        0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x64, 0x60, 0xf8, 0x5f, 0x0f, 0x00, 0x02, 0x87, 0x01, 0x80,
        0xeb, 0x47, 0xba, 0x92, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return png;
}

const std::string& zqFuzzFolder() {
    // The initializer of a static runs once, so later calls go straight to the path.
    static const bool made = [] {
        zqSetLogSink([](const std::string&) {});
        const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        // The process id keeps targets running side by side out of each other's folders.
        folderPath() = std::string(base) + "/zq-fuzz-" + std::to_string(::getpid());
        std::filesystem::create_directories(folderPath());
        std::atexit(removeFolder);
        std::ofstream(folderPath() + "/page.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(zqFuzzPagePng().data()),
                   static_cast<std::streamsize>(zqFuzzPagePng().size()));
        cocos2d::Director::getInstance()->setOpenGLView(
            cocos2d::GLView::createHeadless("fuzz", cocos2d::Rect(0, 0, 480, 320)));
        return true;
    }();
    (void)made;
    return folderPath();
}

std::string zqFuzzWrite(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = zqFuzzFolder() + "/" + name;
    // The temporary stream closes at the end of this statement, so the bytes are handed over
    // before the path is returned. Truncating keeps the tail of a longer earlier input out of the
    // file.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                    static_cast<std::streamsize>(size));
    return path;
}

bool zqFuzzEnterScriptFolder() {
    const std::string& folder = zqFuzzFolder();
    std::filesystem::create_directories(folder + "/scripts");
    std::ofstream(folder + "/scripts/init.js") << zqtest::kTestInitScript;
    std::ofstream(folder + "/scripts/Event.js") << "";
    // This changes the working folder of the whole process; the folder's own path is absolute and
    // stays valid.
    return ::chdir(folder.c_str()) == 0;
}
