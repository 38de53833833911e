/*
 * Times one full load of a game, or one bare decode of the same files, in CPU time of the process.
 * The load goes through the one shared model controller: the constructor empties it and sets the
 * form to read, and each run empties it again and steps the loader until it stops. The bare decode
 * leaves the controller alone, so it can run between two loads of the same pass. Both set the
 * working folder of the whole process.
 */
#include "bench/loading/ZQLoadingPasses.h"

#include <msgpack.h>
#include <time.h>

#include <memory>
#include <string>

#include "engine/platform/FileUtils.h"
#include "model/ZQArchiveReader.h"
#include "model/ZQModelController.h"
#include "model/ZQPackagePassword.h"

namespace {

// The process's CPU time: what the machine's other work takes does not count, while the
// kernel's time for this process (page faults, reads) does.
double cpuSeconds() {
    // Whole seconds and nanoseconds are joined below: 2 s and 500,000,000 ns give 2.5.
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Every object of a file's bytes unpacked, one after another, into the one reused object.
size_t unpackAll(msgpack_unpacked& unpacked, const unsigned char* data, size_t length) {
    size_t offset = 0;
    size_t objects = 0;
    // The call moves the offset past each object it unpacks. Any result but success ends the loop,
    // the end of the data included, so zero bytes give 0.
    while (msgpack_unpack_next(&unpacked, reinterpret_cast<const char*>(data), length, &offset) ==
           MSGPACK_UNPACK_SUCCESS)
        ++objects;
    return objects;
}

}  // namespace

ZQLoadPass::ZQLoadPass(const ZQBenchGame& game, bool package) : m_package(package) {
    std::filesystem::current_path(game.folder);
    ZQModelController* controller = ZQModelController::getInstance();
    controller->clear();
    controller->setArchiveMode(package);
    // Read in both forms, loose files too. The path is relative, so the folder must be set first.
    if (!controller->readFileArchive("data/data.pkg", packageKey())) m_failed = true;
}

ZQLoadPass::~ZQLoadPass() {
    ZQModelController::getInstance()->clear();
    ZQModelController::getInstance()->closeArchive();
}

ZQPassTime ZQLoadPass::run() {
    ZQModelController* controller = ZQModelController::getInstance();
    controller->clear();
    const std::string key = packageKey();
    const double start = cpuSeconds();
    ZQLoadStepResult result = ZQLoadStepResult::kContinue;
    while (result == ZQLoadStepResult::kContinue)
        result = m_package ? controller->loadArchiveStep(key) : controller->loadFilesStep();
    // Braces evaluate left to right: the clock is read before the models are counted.
    ZQPassTime time{cpuSeconds() - start, controller->modelCount()};
    if (result != ZQLoadStepResult::kFinished) m_failed = true;
    return time;
}

ZQPassTime zqBareDecode(const ZQBenchGame& game, bool package) {
    std::filesystem::current_path(game.folder);
    const std::string password = packagePassword(packageKey());
    const double start = cpuSeconds();
    size_t objects = 0;
    msgpack_unpacked unpacked;
    msgpack_unpacked_init(&unpacked);
    // Each pass opens and reads its own files, as loading does.
    std::unique_ptr<ZQArchiveReader> archive;
    if (package) archive = std::make_unique<ZQArchiveReader>((game.folder / "data/data.pkg").string());
    for (const std::string& name : game.dataFiles) {
        if (package) {
            std::unique_ptr<unsigned char[]> bytes;
            std::int32_t length = 0;
            archive->readFile(name, bytes, length, password);
            objects += unpackAll(unpacked, bytes.get(), static_cast<size_t>(length));
        } else {
            const std::vector<uint8_t> bytes = cocos2d::FileUtils::getInstance()->getDataFromFile("data/" + name);
            objects += unpackAll(unpacked, bytes.data(), bytes.size());
        }
    }
    msgpack_unpacked_destroy(&unpacked);
    // The archive is still open here, so closing it is not timed.
    return {cpuSeconds() - start, objects};
}
