// The loading operations of the model controller: the key table and preload set at
// start-up, then one data file per step on the loader thread.
#include <filesystem>
#include <system_error>

#include "common/ZQLog.h"
#include "engine/platform/FileUtils.h"
#include "model/ZQArchiveReader.h"
#include "model/ZQKeyList.h"
#include "model/ZQModelController.h"
#include "model/ZQPackKeys.h"
#include "model/ZQPackagePassword.h"

namespace {

const char* const kKeyTableName = "Keys.pack";
const char* const kGeneralSettingsFile = "ZQModelGeneralSettings.0.attributes.pack";

const char* const kLoadFail = "[ZQModelController] load data - fail";
const char* const kUnableToLoadData = "Unable to load data";
const char* const kFailedToLoadKeys = "Failed to load keys";
const char* const kNoDataArchive = "No data archive";

// What the loading screen needs, read at start-up in this order, after the general
// settings that come first.
struct PreloadFile {
    const char* name;
    bool connections;
};
constexpr PreloadFile kPreloadSet[] = {
    {"ZQModelGeneralSettings.0.attributes.pack", false},
    {"ZQModelFont.0.attributes.pack", false},
    {"ZQModelScreenStart.0.attributes.pack", false},
    {"ZQModelObjectLabel.0.attributes.pack", false},
    {"ZQModelSound.0.attributes.pack", false},
    {"ZQModelObjectLoadingBar.0.attributes.pack", false},
    {"ZQModelScreenStart.0.connections.pack", true},
};

}  // namespace

std::string ZQModelController::packagePassword(const std::string& key) { return ::packagePassword(key); }

bool ZQModelController::readFileData(const std::string& path, std::vector<unsigned char>& bytes) {
    const cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    bytes = files->getDataFromFile(path);
    if (!bytes.empty()) return true;
    // Nothing read: an empty file is still a file; a missing or unreadable one is not.
    const std::string fullPath = files->fullPathForFilename(path);
    std::error_code error;
    return !fullPath.empty() && std::filesystem::file_size(fullPath, error) == 0 && !error;
}

void ZQModelController::closeArchive() { m_dataArchive.reset(); }

bool ZQModelController::keyTableInstalled() const { return !ZQPackKeys::getInstance().table().empty(); }

ZQDataFileReader::Summary ZQModelController::loadPackBuffer(const unsigned char* data, size_t length,
                                                            bool connections) {
    ZQDataFileReader::Summary summary = ZQDataFileReader(*this, connections).read(data, length);
    // Models made later count on above every loaded id, whatever "Last ID" said.
    ZQModelLoaderState& state = *m_loaderState;
    if (summary.highestId > state.highestId) state.highestId = summary.highestId;
    if (m_idCounter < state.highestId) m_idCounter = state.highestId;
    return summary;
}

ZQLoadFileResult ZQModelController::loadFileBytes(const std::string& name, const unsigned char* data, size_t length,
                                                  bool connections) {
    if (loadPackBuffer(data, length, connections).damaged) {
        // The maps before the damage stay loaded and loading goes on, but it ends failed.
        zqLog("%s", kLoadFail);
        zqLog("[ZQModelController] damaged data file: %s", name.c_str());
        m_errorText = kUnableToLoadData;
        ++m_loaderState->damagedFiles;
    }
    return ZQLoadFileResult::kLoaded;
}

ZQLoadFileResult ZQModelController::loadArchiveEntry(const std::string& name, bool connections,
                                                     const std::string& key) {
    if (!m_dataArchive) {
        zqLog("%s", kLoadFail);
        m_errorText = kNoDataArchive;
        return ZQLoadFileResult::kFailed;
    }
    zqLog("[ZQModelController] load data(%d) for class from archive file: %s", connections ? 1 : 0, name.c_str());
    std::unique_ptr<unsigned char[]> data;
    std::int32_t length = 0;
    if (!m_dataArchive->readFile(name, data, length, packagePassword(key))) return ZQLoadFileResult::kMissing;
    return loadFileBytes(name, data.get(), static_cast<size_t>(length), connections);
}

ZQLoadFileResult ZQModelController::loadPackFile(const std::string& path, bool connections) {
    if (!cocos2d::FileUtils::getInstance()->isFileExist(path)) return ZQLoadFileResult::kMissing;
    zqLog("[ZQModelController] load data(%d) for class from file: %s", connections ? 1 : 0, path.c_str());
    std::vector<unsigned char> bytes;
    if (readFileData(path, bytes)) return loadFileBytes(path, bytes.data(), bytes.size(), connections);
    zqLog("%s", kLoadFail);
    m_errorText = kUnableToLoadData;
    ++m_loaderState->damagedFiles;
    return ZQLoadFileResult::kFailed;
}

ZQLoadFileResult ZQModelController::loadNamedFile(const std::string& name, bool connections, const std::string& key) {
    if (m_archiveMode) return loadArchiveEntry(name, connections, key);
    return loadPackFile(m_dataFolderPath + "/" + name, connections);
}

bool ZQModelController::readFileArchive(const std::string& path, const std::string& key) {
    const int damagedBefore = m_loaderState->damagedFiles;
    bool succeeded = true;
    std::string reading = path;
    try {
        std::vector<unsigned char> keyBytes;
        if (m_archiveMode) {
            m_dataArchive.reset();
            m_dataArchive = std::make_unique<ZQArchiveReader>(cocos2d::FileUtils::getInstance()->fullPathForFilename(path));
            reading = kKeyTableName;
            std::unique_ptr<unsigned char[]> data;
            std::int32_t length = 0;
            if (m_dataArchive->readFile(kKeyTableName, data, length, packagePassword(key)))
                keyBytes.assign(data.get(), data.get() + length);
        } else {
            reading = m_dataFolderPath + "/" + kKeyTableName;
            readFileData(reading, keyBytes);
        }
        if (keyBytes.empty()) {
            zqLog("%s", kFailedToLoadKeys);
            m_errorText = kFailedToLoadKeys;
            return false;
        }

        // Until the key table is read only the fixed ids of "id", "Class Name", "value"
        // and "User ID" answer: enough for the general settings' "User ID", which the key
        // table's descrambling needs.
        ZQPackKeys::getInstance().install({});
        reading = kGeneralSettingsFile;
        if (loadNamedFile(kGeneralSettingsFile, false, key) == ZQLoadFileResult::kMissing) {
            // Without them the key table is read with an empty "User ID" and the game
            // lacks its settings: the rest is still read, but start-up has failed.
            zqLog("%s", kLoadFail);
            zqLog("[ZQModelController] %s: missing", kGeneralSettingsFile);
            m_errorText = kUnableToLoadData;
            succeeded = false;
        }
        reading = kKeyTableName;
        const std::string userId = ZQModelSchema::get().callUserId();
        ZQPackKeys::getInstance().install(
            loadKeyList(keyBytes.data(), static_cast<unsigned>(keyBytes.size()), userId));

        for (const PreloadFile& file : kPreloadSet) {
            reading = file.name;
            loadNamedFile(file.name, file.connections, key);
        }
    } catch (const std::exception& error) {
        zqLog("%s", kLoadFail);
        zqLog("[ZQModelController] %s: %s", reading.c_str(), error.what());
        m_errorText = kUnableToLoadData;
        return false;
    }
    return succeeded && m_loaderState->damagedFiles == damagedBefore;
}

ZQLoadStepResult ZQModelController::stopLoading(const std::string& errorText, const std::string& file,
                                                const std::string& detail) {
    zqLog("%s", kLoadFail);
    zqLog("[ZQModelController] %s: %s", file.c_str(), detail.c_str());
    m_errorText = errorText;
    m_loaderState->stopped = true;
    return ZQLoadStepResult::kFailed;
}

ZQLoadStepResult ZQModelController::endOfLoading() const {
    return m_loaderState->damagedFiles == 0 ? ZQLoadStepResult::kFinished : ZQLoadStepResult::kFailed;
}

ZQLoadStepResult ZQModelController::loadArchiveStep(const std::string& key) {
    ZQModelLoaderState& state = *m_loaderState;
    if (state.stopped) return ZQLoadStepResult::kFailed;
    if (state.finished()) return endOfLoading();
    if (!m_dataArchive) return stopLoading(kNoDataArchive, "data/data.pkg", "no package is open");
    if (!keyTableInstalled()) return stopLoading(kFailedToLoadKeys, kKeyTableName, "no key table is installed");
    state.updateProgress(m_creators.size());

    std::string reading = state.firstOfPhase ? state.packFileName() : state.currentName;
    try {
        const ZQLoadFileResult result = loadArchiveEntry(reading, state.connectionsPass(), key);
        state.loadedNames.insert(reading);
        if (state.firstOfPhase && !state.connectionsPass() && result == ZQLoadFileResult::kMissing)
            return stopLoading(kUnableToLoadData, reading, "missing");

        // Look ahead for the next entry of this pass, in the package's own order.
        const std::string password = packagePassword(key);
        reading = "the package's entries";
        std::string next;
        if (state.firstOfPhase) {
            state.firstOfPhase = false;
            next = m_dataArchive->firstEntry(password);
        } else {
            next = m_dataArchive->nextEntry(password);
        }
        for (;; next = m_dataArchive->nextEntry(password)) {
            if (next.empty()) {
                state.nextPhase();
                return state.finished() ? endOfLoading() : ZQLoadStepResult::kContinue;
            }
            if (next.find(state.passMarker()) != std::string::npos && state.loadedNames.count(next) == 0) {
                state.currentName = next;
                return ZQLoadStepResult::kContinue;
            }
        }
    } catch (const std::exception& error) {
        return stopLoading(kUnableToLoadData, reading, error.what());
    }
}

ZQLoadStepResult ZQModelController::loadFilesStep() {
    ZQModelLoaderState& state = *m_loaderState;
    if (state.stopped) return ZQLoadStepResult::kFailed;
    if (state.finished()) return endOfLoading();
    if (!keyTableInstalled()) return stopLoading(kFailedToLoadKeys, kKeyTableName, "no key table is installed");
    state.updateProgress(m_creators.size());

    const std::string path = m_dataFolderPath + "/" + state.packFileName();
    try {
        const ZQLoadFileResult result = loadPackFile(path, state.connectionsPass());
        if (result == ZQLoadFileResult::kLoaded) {
            ++state.fileNumber;
            return ZQLoadStepResult::kContinue;
        }
        if (state.currentName == "ZQModelGeneralSettings" && state.fileNumber == 0 && !state.connectionsPass() &&
            result == ZQLoadFileResult::kMissing)
            return stopLoading(kUnableToLoadData, path, "missing");

        // The class is done at its first missing or unreadable file number.
        state.loadedNames.insert(state.currentName);
        for (const auto& entry : m_creators) {
            if (state.loadedNames.count(entry.first)) continue;
            state.currentName = entry.first;
            state.fileNumber = 0;
            return ZQLoadStepResult::kContinue;
        }
        state.nextPhase();
        return state.finished() ? endOfLoading() : ZQLoadStepResult::kContinue;
    } catch (const std::exception& error) {
        return stopLoading(kUnableToLoadData, path, error.what());
    }
}
