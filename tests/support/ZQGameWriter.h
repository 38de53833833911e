#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/ZQZipWriter.h"

class ZQModel;

// Writes a game built from models made in code as the files a game ships: the scrambled
// key table "Keys.pack" and, per class, the numbered "<Class>.<k>.attributes.pack" and
// "<Class>.<k>.connections.pack" files, either loose in a data folder or zipped into a
// game package protected with the package password. Test support, not part of the player.
class ZQGameWriter {
public:
    struct File {
        std::string name;
        std::vector<unsigned char> bytes;
    };
    using Files = std::vector<File>;

    // At most modelsPerFile maps per data file (0: one file per class and pass).
    explicit ZQGameWriter(int modelsPerFile = 0) : m_modelsPerFile(modelsPerFile) {}

    // The model, its descendants and the models its references hold. The general
    // settings instance and its children are always part of the game.
    void addModel(const std::shared_ptr<ZQModel>& model);
    // Key names the models do not collect themselves.
    void addKeyNames(const std::set<std::string>& names) { m_extraKeys.insert(names.begin(), names.end()); }

    // Collects every key name into zqCollectedKeys(), gives "value" id 10, "Class Name"
    // 33, "id" 42 and "User ID" 50 and every other name a free line, installs that table
    // in the key dictionary and packs the models with it. "Keys.pack" comes first, then
    // the general settings' files, then the other classes' files by name.
    Files build();
    // The models of the game, by id.
    const std::vector<std::shared_ptr<ZQModel>>& models() const { return m_models; }

    // The files under `dataFolder` (made when missing).
    static void writeLoose(const Files& files, const std::string& dataFolder);
    // The files as entries of one package, protected with the password of the package key
    // in force, after the given folder entries.
    static void writePackage(const Files& files, const std::string& packagePath, ZQZipEncryption encryption,
                             const std::vector<std::string>& foldersFirst = {});
    // The same package made by Info-ZIP `zip -P` (PKWARE) or 7-Zip `-mem=AES256` from the
    // files staged loose in `stagingFolder`.
    static void writePackageWithInfoZip(const Files& files, const std::string& stagingFolder,
                                        const std::string& packagePath, bool zip64);
    static void writePackageWith7Zip(const Files& files, const std::string& stagingFolder,
                                     const std::string& packagePath);

private:
    void include(const std::shared_ptr<ZQModel>& model);
    std::vector<std::string> keyNamesById() const;

    int m_modelsPerFile;
    std::set<std::string> m_extraKeys;
    std::vector<std::shared_ptr<ZQModel>> m_models;
    std::set<const ZQModel*> m_included;
};
