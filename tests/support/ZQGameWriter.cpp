/*
 * Gathers a closed set of models, gives their key names numeric ids and serialises the models into
 * named byte buffers. addModel() fills the set, build() turns it into files, and the static write
 * functions put those files on disk, loose or zipped. build() has to install the key table before
 * it packs a model, because packing uses the process-wide key dictionary. The collected key set
 * and that dictionary are shared state, so a later build replaces what an earlier one left there.
 */
#include "tests/support/ZQGameWriter.h"

#include <msgpack.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "model/ZQBaseAttribute.h"
#include "model/ZQModel.h"
#include "model/ZQPackContext.h"
#include "model/ZQPackKeys.h"
#include "model/ZQPackagePassword.h"
#include "model/ZQPackedReader.h"
#include "schema/ZQModelGeneralSettings.h"
#include "tests/support/ZQKeyListWriter.h"
#include "tests/support/ZQTestKeys.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Selects both the pack method of the model and the suffix of the file name.
enum class Pass { kAttributes, kConnections };

// Adds one packed map to the end of out. Calls for several models leave their maps back to back,
// with no enclosing array or count.
void appendMap(Bytes& out, ZQModel& model, Pass pass) {
    msgpack_zone* zone = msgpack_zone_new(8192);
    try {
        ZQPackContext context(zone);
        if (pass == Pass::kAttributes) model.packAttributes(context);
        else model.packConnections(context);
        // Serialised while the zone is still alive, since the zone provides the memory for the
        // packed objects.
        const std::string bytes = zqpack::packToBytes(context.toObject(zone));
        out.insert(out.end(), bytes.begin(), bytes.end());
    } catch (...) {
        // The zone is a plain C allocation, so it has to be released here too before the exception
        // travels on.
        msgpack_zone_free(zone);
        throw;
    }
    msgpack_zone_free(zone);
}

}  // namespace

void ZQGameWriter::addModel(const std::shared_ptr<ZQModel>& model) { include(model); }

// Walks depth first, so a model is listed before the children and references found through it. The
// insert into m_included stops cycles and repeats: two models that refer to each other are each
// listed once. A null reference ends the walk there.
void ZQGameWriter::include(const std::shared_ptr<ZQModel>& model) {
    if (!model || !m_included.insert(model.get()).second) return;
    m_models.push_back(model);
    for (const auto& child : model->children()) include(child);
    for (ZQBaseAttribute* attribute : model->ownAttributes()) include(attribute->referencedModel());
}

std::vector<std::string> ZQGameWriter::keyNamesById() const {
    // The set is global, so names left by an earlier build would otherwise enter this table.
    zqCollectedKeys().clear();
    for (const auto& model : m_models) model->collectKeys();
    // Names no collection reaches (the keys inside animation curves) come with the core's.
    std::set<std::string> names = zqtest::coreKeyNames(zqCollectedKeys());
    names.insert(m_extraKeys.begin(), m_extraKeys.end());
    const auto table = zqtest::makeKeyTable(names);
    int lines = 0;
    // Ids are line positions, so the list needs one line more than the highest id: a highest id of
    // 50 gives 51 lines, 0 to 50.
    for (const auto& entry : table) lines = std::max(lines, entry.second + 1);
    // Lines no name takes stay empty (the first empty line is the empty name's).
    std::vector<std::string> byId(static_cast<size_t>(lines));
    for (const auto& [name, id] : table) byId[static_cast<size_t>(id)] = name;
    ZQPackKeys::getInstance().install(table);
    return byId;
}

ZQGameWriter::Files ZQGameWriter::build() {
    // Included before the keys are collected, so the settings' own key names reach the table. On a
    // repeated build the model is already known and isn't added twice.
    include(ZQModelGeneralSettings::getInstance());
    const auto settings = ZQModelGeneralSettings::getInstance();
    Files files;
    // keyNamesById() also installs the key table, so this line must stay ahead of the packing
    // below.
    files.push_back({"Keys.pack", ZQKeyListWriter(settings->userId()).keysPack(keyNamesById())});

    // The general settings' files first, then the classes by name; within a class by id.
    std::map<std::pair<bool, std::string>, std::vector<std::shared_ptr<ZQModel>>> byClass;
    for (const auto& model : m_models) {
        const std::string name = model->className();
        // False sorts before true, so the pair puts the general settings ahead of class names that
        // come earlier in the alphabet.
        byClass[{name != "ZQModelGeneralSettings", name}].push_back(model);
    }
    for (auto& [key, models] : byClass) {
        std::sort(models.begin(), models.end(), [](const auto& a, const auto& b) { return a->id() < b->id(); });
        // Without a limit the whole class is one chunk. Each group holds at least one model, so
        // perFile is never zero and the loop below advances. Five models at two per file give
        // files 0, 1 and 2 with two, two and one models.
        const size_t perFile = m_modelsPerFile > 0 ? static_cast<size_t>(m_modelsPerFile) : models.size();
        for (Pass pass : {Pass::kAttributes, Pass::kConnections}) {
            // Numbering restarts for each pass, so the attributes and connections files with the
            // same number cover the same models.
            int number = 0;
            for (size_t first = 0; first < models.size(); first += perFile, ++number) {
                File file{key.second + "." + std::to_string(number) +
                              (pass == Pass::kAttributes ? ".attributes.pack" : ".connections.pack"),
                          {}};
                for (size_t i = first; i < std::min(models.size(), first + perFile); ++i)
                    appendMap(file.bytes, *models[i], pass);
                files.push_back(std::move(file));
            }
        }
    }
    return files;
}

void ZQGameWriter::writeLoose(const Files& files, const std::string& dataFolder) {
    fs::create_directories(dataFolder);
    for (const File& file : files) {
        std::ofstream out(fs::path(dataFolder) / file.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + file.name);
    }
}

void ZQGameWriter::writePackage(const Files& files, const std::string& packagePath, ZQZipEncryption encryption,
                                const std::vector<std::string>& foldersFirst) {
    ZQZipWriter writer(encryption, packagePassword(packageKey()));
    for (const std::string& folder : foldersFirst) writer.addFolder(folder);
    for (const File& file : files) writer.addFile(file.name, file.bytes);
    fs::create_directories(fs::path(packagePath).parent_path());
    writer.write(packagePath);
}

void ZQGameWriter::writePackageWithInfoZip(const Files& files, const std::string& stagingFolder,
                                           const std::string& packagePath, bool zip64) {
    // The external tool zips a folder, so the files must be on disk first. writeLoose() overwrites
    // files of the same name but doesn't remove others already in the staging folder.
    writeLoose(files, stagingFolder);
    fs::create_directories(fs::path(packagePath).parent_path());
    ZQZipWriter::zipFolderWithInfoZip(stagingFolder, packagePath, packagePassword(packageKey()), zip64);
}

void ZQGameWriter::writePackageWith7Zip(const Files& files, const std::string& stagingFolder,
                                        const std::string& packagePath) {
    writeLoose(files, stagingFolder);
    fs::create_directories(fs::path(packagePath).parent_path());
    ZQZipWriter::zipFolderWith7Zip(stagingFolder, packagePath, packagePassword(packageKey()));
}
