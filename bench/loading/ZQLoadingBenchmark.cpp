// Loading a generated game of about 50,000 models, loose and from a package, beside the
// bare cost of the same bytes in the same run: reading (and for the package decrypting and
// inflating) every data file, and unpacking its objects, with no models made. The ratio of
// the two is the loader's own cost. Each size is loaded whole, both passes; the key table
// and the start-up preload are read once beforehand, as on the loader thread.
#include <benchmark/benchmark.h>
#include <msgpack.h>

#include <filesystem>
#include <map>
#include <memory>

#include "common/ZQLog.h"
#include "engine/platform/FileUtils.h"
#include "model/ZQArchiveReader.h"
#include "model/ZQModelController.h"
#include "model/ZQPackKeys.h"
#include "model/ZQPackagePassword.h"
#include "schema/ZQSchemaClasses.h"
#include "tests/engine/TempFolder.h"
#include "tests/support/ZQFixtureModel.h"
#include "tests/support/ZQGameWriter.h"
#include "tests/support/ZQSampleGame.h"

namespace {

namespace fs = std::filesystem;

constexpr int kModelsPerFile = 500;

// One generated game per size, written loose under "<folder>/data" and as
// "<folder>/data/data.pkg"; each size has a folder of its own.
struct Game {
    fs::path folder;
    std::vector<std::string> dataFiles;  // names of the data files, in package order
    size_t models = 0;
};

struct Games {
    Games() {
        zqInstallSchemaClasses();
        ZQFixtureModel::registerClass();
        // One log line per file would time the terminal.
        zqSetLogSink([](const std::string&) {});
    }
    const Game& forSize(int fixtures) {
        auto it = games.find(fixtures);
        if (it != games.end()) return it->second;
        Game& game = games[fixtures];
        game.folder = root / std::to_string(fixtures);
        ZQModelController::getInstance()->clear();
        ZQGameWriter writer(kModelsPerFile);
        zqtest::buildSampleGame(writer, fixtures, 50);
        const ZQGameWriter::Files files = writer.build();
        game.models = writer.models().size();
        for (const auto& file : files)
            if (file.name != "Keys.pack") game.dataFiles.push_back(file.name);
        ZQGameWriter::writeLoose(files, (game.folder / "data").string());
        ZQGameWriter::writePackage(files, (game.folder / "data/data.pkg").string(), ZQZipEncryption::Pkware);
        ZQModelController::getInstance()->clear();
        return game;
    }
    zqtest::TempFolder temp;
    fs::path root = temp.path();
    std::map<int, Game> games;
};

Games& games() {
    static Games instance;
    return instance;
}

// Runs the loader thread's steps until the game is loaded; the key table comes first.
void loadWhole(benchmark::State& state, bool package) {
    const Game& game = games().forSize(static_cast<int>(state.range(0)));
    fs::current_path(game.folder);
    ZQModelController* controller = ZQModelController::getInstance();
    controller->setArchiveMode(package);
    if (!controller->readFileArchive("data/data.pkg", packageKey())) state.SkipWithError("start-up failed");
    const std::string key = packageKey();
    for (auto _ : state) {
        state.PauseTiming();
        controller->clear();
        state.ResumeTiming();
        ZQLoadStepResult result = ZQLoadStepResult::kContinue;
        while (result == ZQLoadStepResult::kContinue)
            result = package ? controller->loadArchiveStep(key) : controller->loadFilesStep();
        if (result != ZQLoadStepResult::kFinished) state.SkipWithError("loading failed");
    }
    state.counters["models"] = static_cast<double>(controller->modelCount());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(game.models));
    controller->clear();
    controller->closeArchive();
}

// Unpacks every object of a file's bytes into a fresh zone, as the loader does, and nothing more.
size_t unpackAll(const unsigned char* data, size_t length) {
    msgpack_unpacked unpacked;
    msgpack_unpacked_init(&unpacked);
    size_t offset = 0;
    size_t objects = 0;
    while (msgpack_unpack_next(&unpacked, reinterpret_cast<const char*>(data), length, &offset) ==
           MSGPACK_UNPACK_SUCCESS)
        ++objects;
    msgpack_unpacked_destroy(&unpacked);
    return objects;
}

void bareBytes(benchmark::State& state, bool package) {
    const Game& game = games().forSize(static_cast<int>(state.range(0)));
    fs::current_path(game.folder);
    const std::string password = packagePassword(packageKey());
    size_t objects = 0;
    for (auto _ : state) {
        objects = 0;
        // Each pass reads its own files, as loading does.
        std::unique_ptr<ZQArchiveReader> archive;
        if (package) archive = std::make_unique<ZQArchiveReader>((game.folder / "data/data.pkg").string());
        for (const std::string& name : game.dataFiles) {
            if (package) {
                std::unique_ptr<unsigned char[]> bytes;
                std::int32_t length = 0;
                archive->readFile(name, bytes, length, password);
                objects += unpackAll(bytes.get(), static_cast<size_t>(length));
            } else {
                const std::vector<uint8_t> bytes = cocos2d::FileUtils::getInstance()->getDataFromFile("data/" + name);
                objects += unpackAll(bytes.data(), bytes.size());
            }
        }
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(game.models));
}

void BM_LoadLoose(benchmark::State& state) { loadWhole(state, false); }
void BM_BareLoose(benchmark::State& state) { bareBytes(state, false); }
void BM_LoadPackage(benchmark::State& state) { loadWhole(state, true); }
void BM_BarePackage(benchmark::State& state) { bareBytes(state, true); }

// 12,500 and 50,000 fixture models: loading should take four times as long for the larger.
#define ZQ_LOADING_SIZES Arg(12500)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_LoadLoose)->ZQ_LOADING_SIZES;
BENCHMARK(BM_BareLoose)->ZQ_LOADING_SIZES;
BENCHMARK(BM_LoadPackage)->ZQ_LOADING_SIZES;
BENCHMARK(BM_BarePackage)->ZQ_LOADING_SIZES;

}  // namespace

BENCHMARK_MAIN();
