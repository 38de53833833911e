/*
 * Generates a sample game of the requested size on first demand, writes it both loose and
 * packaged, and remembers its description in a map that lives as long as the process. The model
 * controller is cleared before and after generating, so a later load does not meet models left
 * over from it.
 */
#include "bench/loading/ZQBenchGames.h"

#include <fstream>
#include <map>

#include "common/ZQLog.h"
#include "model/ZQModelController.h"
#include "schema/ZQSchemaClasses.h"
#include "tests/engine/TempFolder.h"
#include "tests/support/ZQFixtureModel.h"
#include "tests/support/ZQGameWriter.h"
#include "tests/support/ZQSampleGame.h"

namespace {

constexpr int kModelsPerFile = 500;
constexpr int kSounds = 50;

struct Games {
    zqtest::TempFolder temp;
    std::map<int, ZQBenchGame> bySize;
};

Games& games() {
    static Games instance;
    return instance;
}

}  // namespace

void zqBenchPrepareProcess() {
    static const bool prepared = [] {
        zqInstallSchemaClasses();
        ZQFixtureModel::registerClass();
        zqSetLogSink([](const std::string&) {});
        return true;
    }();
    (void)prepared;
}

const ZQBenchGame& zqBenchGame(int fixtures) {
    zqBenchPrepareProcess();
    auto it = games().bySize.find(fixtures);
    if (it != games().bySize.end()) return it->second;
    // A std::map never moves its elements, so references handed out earlier stay valid when
    // another size is added.
    ZQBenchGame& game = games().bySize[fixtures];
    game.folder = std::filesystem::path(games().temp.path()) / std::to_string(fixtures);
    ZQModelController::getInstance()->clear();
    ZQGameWriter writer(kModelsPerFile);
    zqtest::buildSampleGame(writer, fixtures, kSounds);
    const ZQGameWriter::Files files = writer.build();
    game.models = writer.models().size();
    // The key table is left out of this list only: both written forms of the game still receive
    // it.
    for (const auto& file : files)
        if (file.name != "Keys.pack") game.dataFiles.push_back(file.name);
    ZQGameWriter::writeLoose(files, (game.folder / "data").string());
    ZQGameWriter::writePackage(files, (game.folder / "data/data.pkg").string(), ZQZipEncryption::Pkware);
    // The list of data files, for the fresh processes of cold runs.
    std::ofstream list(game.folder / "files.txt");
    for (const std::string& name : game.dataFiles) list << name << "\n";
    ZQModelController::getInstance()->clear();
    return game;
}
