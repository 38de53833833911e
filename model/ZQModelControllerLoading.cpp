// The loading operations of the model controller: the key table and preload set at
// start-up, then one data file per step on the loader thread.
#include <set>
#include <system_error>

#include "common/ZQLimits.h"
#include "common/ZQLog.h"
#include "engine/platform/FileUtils.h"
#include "model/ZQArchiveReader.h"
#include "model/ZQBaseAttribute.h"
#include "model/ZQKeyList.h"
#include "model/ZQKeyTableCheck.h"
#include "model/ZQModelController.h"
#include "model/ZQModelSchema.h"
#include "model/ZQPackKeys.h"
#include "model/ZQPackagePassword.h"
#include "model/ZQPackedReader.h"

namespace {

const char* const kKeyTableName = "Keys.pack";
const char* const kGeneralSettingsFile = "ZQModelGeneralSettings.0.attributes.pack";

const char* const kLoadFail = "[ZQModelController] load data - fail";
const char* const kUnableToLoadData = "Unable to load data";
const char* const kFailedToLoadKeys = "Failed to load keys";
const char* const kNoDataArchive = "No data archive";
// The zip library reads the package where it needs to, never whole: no size is too large.
constexpr size_t kAnyPackageSize = static_cast<size_t>(-1);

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

// The likely cause of an error raised while reading, in words for the player.
std::string likelyCause(const std::exception& error) {
    if (const auto* archive = dynamic_cast<const ZQArchiveError*>(&error)) {
        if (archive->encryptedContent())
            return "does not read: the package is damaged, or was made with another key (the environment variable "
                   "ZQ_PACKAGE_KEY sets the key)";
        switch (archive->code()) {
            case ZQZipAdapter::kBadPassword:
                return "does not open with the package key in force: the game was made with another key, which the "
                       "environment variable ZQ_PACKAGE_KEY sets";
            case ZQZipAdapter::kCrcError:
                return "fails its integrity check: the package is damaged";
            case ZQArchiveReader::kEntryTooLarge:
                return "is larger than the player reads: the package is damaged";
            default:
                return "cannot be read: the package is damaged";
        }
    }
    if (dynamic_cast<const std::system_error*>(&error))
        return "cannot be opened as a game package: it is damaged or not a package";
    // Refused by a limit of the reader rather than found broken: say which limit.
    if (dynamic_cast<const ZQPackedReader::PastBudget*>(&error))
        return "is too large to read: one of its maps would unpack into more memory than the player gives a map";
    if (dynamic_cast<const ZQPackedReader::NestingTooDeep*>(&error))
        return "is nested too deep to read: one of its maps nests deeper than " +
               std::to_string(ZQPackedReader::kMaxDepth) + " levels";
    return "is damaged: its data cannot be read";
}

}  // namespace

void ZQModelController::noteLoadFailure() {
    // Before the line: whoever learns of the failure from the log finds it noted.
    m_loadFailed = true;
    zqLog("%s", kLoadFail);
}

void ZQModelController::explainFailure(const std::string& file, const std::string& cause) {
    m_errorReport = "The game's data cannot be loaded: " + file + " " + cause + ".";
    zqLog("%s", m_errorReport.c_str());
}

std::string ZQModelController::describeFile(const std::string& name) const {
    return m_archiveMode ? "data/data.pkg (entry " + name + ")" : name;
}

std::string ZQModelController::packagePassword(const std::string& key) { return ::packagePassword(key); }

void ZQModelController::closeArchive() { m_dataArchive.reset(); }

bool ZQModelController::keyTableInstalled() const { return !ZQPackKeys::getInstance().table().empty(); }

ZQDataFileReader::Summary ZQModelController::loadPackBuffer(const unsigned char* data, size_t length,
                                                            bool connections) {
    ZQDataFileReader::Summary summary = ZQDataFileReader(*this, connections).read(data, length);
    // Models made later count on above every loaded id, whatever "Last ID" said.
    ZQModelLoaderState& state = *m_loaderState;
    if (summary.highestId > state.highestId) state.highestId = summary.highestId;
    if (m_idCounter < state.highestId) m_idCounter = state.highestId;
    // The general settings come first and set the counter to the game's "Last ID": the
    // registry takes room for every id of the game at once.
    if (m_idCounter > 0) m_models.expectIds(static_cast<size_t>(m_idCounter.load()) + 1);
    return summary;
}

ZQLoadFileResult ZQModelController::loadFileBytes(const std::string& name, const unsigned char* data, size_t length,
                                                  bool connections) {
    (connections ? m_loaderState->connectionsFilesRead : m_loaderState->attributesFilesRead).insert(name);
    const ZQDataFileReader::Summary summary = loadPackBuffer(data, length, connections);
    if (summary.damaged) {
        // The maps before the damage stay loaded and loading goes on, but it ends failed.
        noteLoadFailure();
        zqLog("[ZQModelController] damaged data file: %s %s", name.c_str(), summary.damage.c_str());
        explainFailure(describeFile(name), summary.damage);
        m_errorText = kUnableToLoadData;
        ++m_loaderState->damagedFiles;
    }
    return ZQLoadFileResult::kLoaded;
}

ZQLoadFileResult ZQModelController::loadArchiveEntry(const std::string& name, bool connections,
                                                     const std::string& key) {
    if (!m_dataArchive) {
        noteLoadFailure();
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
    // Whatever holds a data file's name is that file: a folder, a pipe, a device or a link
    // loop there is refused in words as a damaged file is, never passed over as missing (only
    // no entry, or a dangling link, is missing).
    if (cocos2d::lookAtFile(path) == cocos2d::FileReadStatus::kMissing) return ZQLoadFileResult::kMissing;
    zqLog("[ZQModelController] load data(%d) for class from file: %s", connections ? 1 : 0, path.c_str());
    std::vector<unsigned char> bytes;
    const cocos2d::FileReadStatus status =
        cocos2d::FileUtils::getInstance()->readFile(path, bytes, zq::limits::kMaxDataFileBytes);
    if (status == cocos2d::FileReadStatus::kRead) return loadFileBytes(path, bytes.data(), bytes.size(), connections);
    noteLoadFailure();
    explainFailure(path, cocos2d::explainFileReadStatus(status, path));
    m_errorText = kUnableToLoadData;
    ++m_loaderState->damagedFiles;
    return ZQLoadFileResult::kFailed;
}

ZQLoadFileResult ZQModelController::loadNamedFile(const std::string& name, bool connections, const std::string& key) {
    if (m_archiveMode) return loadArchiveEntry(name, connections, key);
    return loadPackFile(m_dataFolderPath + "/" + name, connections);
}

cocos2d::FileReadStatus ZQModelController::readNamedBytes(const std::string& name, const std::string& key,
                                                          std::vector<unsigned char>& bytes, size_t limit) {
    bytes.clear();
    if (!m_archiveMode) return cocos2d::FileUtils::getInstance()->readFile(m_dataFolderPath + "/" + name, bytes, limit);
    if (!m_dataArchive) return cocos2d::FileReadStatus::kMissing;
    std::unique_ptr<unsigned char[]> data;
    std::int32_t length = 0;
    if (!m_dataArchive->readFile(name, data, length, packagePassword(key), limit))
        return cocos2d::FileReadStatus::kMissing;
    bytes.assign(data.get(), data.get() + length);
    return cocos2d::FileReadStatus::kRead;
}

// Why the key table gave nothing, in words for the player: a file that is there but was
// refused or could not be read says so, rather than being called missing.
std::string ZQModelController::keyTableCause(cocos2d::FileReadStatus status, const std::string& keyTable) const {
    if (m_archiveMode) return "is missing or empty: the package is not a game of this player";
    const char* const where =
        ": the player runs in the game's folder, which holds data/ with data/data.pkg or data/Keys.pack";
    if (status == cocos2d::FileReadStatus::kMissing) return std::string("is missing") + where;
    if (status == cocos2d::FileReadStatus::kRead) return std::string("is empty") + where;
    return cocos2d::explainFileReadStatus(status, keyTable);
}

bool ZQModelController::readFileArchive(const std::string& path, const std::string& key) {
    const int damagedBefore = m_loaderState->damagedFiles;
    m_errorReport.clear();
    bool succeeded = true;
    std::string reading = path;
    try {
        std::vector<unsigned char> keyBytes;
        if (m_archiveMode) {
            m_dataArchive.reset();
            // The package is judged as every file the player reads (its name, its type)
            // before the zip library opens it by its full path; a refusal names its cause.
            const cocos2d::FileReadStatus package = cocos2d::checkRegularFile(path, kAnyPackageSize);
            if (package != cocos2d::FileReadStatus::kRead) {
                noteLoadFailure();
                explainFailure(path, cocos2d::explainFileReadStatus(package, path));
                m_errorText = kUnableToLoadData;
                return false;
            }
            m_dataArchive = std::make_unique<ZQArchiveReader>(cocos2d::FileUtils::getInstance()->resolvePath(path));
        }
        const std::string keyTable = m_archiveMode ? kKeyTableName : m_dataFolderPath + "/" + kKeyTableName;
        reading = keyTable;
        const cocos2d::FileReadStatus keyStatus =
            readNamedBytes(kKeyTableName, key, keyBytes, zq::limits::kMaxKeyTableBytes);
        if (keyBytes.empty()) {
            zqLog("%s", kFailedToLoadKeys);
            m_errorText = kFailedToLoadKeys;
            explainFailure(describeFile(keyTable), keyTableCause(keyStatus, keyTable));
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
            noteLoadFailure();
            zqLog("[ZQModelController] %s: missing", kGeneralSettingsFile);
            explainFailure(describeFile(m_archiveMode ? kGeneralSettingsFile : m_dataFolderPath + "/" + kGeneralSettingsFile),
                           "is missing: the game's data is incomplete");
            m_errorText = kUnableToLoadData;
            succeeded = false;
        }
        reading = keyTable;
        const std::string userId = ZQModelSchema::get().callUserId();
        ZQPackKeys::getInstance().install(
            loadKeyList(keyBytes.data(), static_cast<unsigned>(keyBytes.size()), userId));
        if (succeeded && !keyTableFits(key)) return false;

        for (const PreloadFile& file : kPreloadSet) {
            reading = file.name;
            if (&file != &kPreloadSet[0] || !succeeded) {
                loadNamedFile(file.name, file.connections, key);
                continue;
            }
            // The general settings read without the table before; when they fail to read
            // with it, the names it gives their keys are not theirs.
            try {
                loadNamedFile(file.name, file.connections, key);
            } catch (const std::exception& error) {
                return rejectKeyTable(std::string("the general settings do not read with it (") + error.what() + ")");
            }
        }
    } catch (const std::exception& error) {
        noteLoadFailure();
        zqLog("[ZQModelController] %s: %s", reading.c_str(), error.what());
        explainFailure(reading == path ? path : describeFile(reading), likelyCause(error));
        m_errorText = kUnableToLoadData;
        return false;
    }
    return succeeded && m_loaderState->damagedFiles == damagedBefore;
}

// The key table is tried on the general settings' file it is meant to name: one that
// cannot be this data's table (another game's, one read with the wrong key or cut short)
// would leave every model without its values, so start-up ends here with the reason.
bool ZQModelController::keyTableFits(const std::string& key) {
    std::vector<unsigned char> settings;
    readNamedBytes(kGeneralSettingsFile, key, settings, zq::limits::kMaxDataFileBytes);
    std::set<std::string> attributeNames;
    if (const ZQModel* generalSettings = ZQModelSchema::get().callGeneralSettings())
        for (const ZQBaseAttribute* attribute : generalSettings->attributes())
            attributeNames.insert(attribute->name());
    const std::string why = keyTableMismatch(ZQPackKeys::getInstance(), settings.data(), settings.size(), attributeNames);
    return why.empty() || rejectKeyTable(why);
}

bool ZQModelController::rejectKeyTable(const std::string& why) {
    zqLog("%s", kFailedToLoadKeys);
    zqLog("[ZQModelController] %s: %s", kKeyTableName, why.c_str());
    explainFailure(describeFile(m_archiveMode ? kKeyTableName : m_dataFolderPath + "/" + kKeyTableName),
                   "does not fit the game's data: it is damaged or belongs to another game");
    m_errorText = kFailedToLoadKeys;
    ZQPackKeys::getInstance().install({});
    return false;
}

ZQLoadStepResult ZQModelController::stopLoading(const std::string& errorText, const std::string& file,
                                                const std::string& detail, const std::string& cause) {
    noteLoadFailure();
    zqLog("[ZQModelController] %s: %s", file.c_str(), detail.c_str());
    explainFailure(file, cause);
    m_errorText = errorText;
    m_loaderState->stopped = true;
    return ZQLoadStepResult::kFailed;
}

ZQLoadStepResult ZQModelController::endOfLoading() {
    if (m_loaderState->damagedFiles != 0) return ZQLoadStepResult::kFailed;
    // A connections file that is missing is passed over: the models of its attributes file
    // are loaded without their children and links. The log says which.
    for (const std::string& unpaired : m_loaderState->unpairedAttributesFiles()) {
        std::string pair = unpaired;
        pair.replace(pair.rfind(".attributes."), 12, ".connections.");
        zqLog("[ZQModelController] no connections file %s: the models of %s are loaded without their connections",
              pair.c_str(), unpaired.c_str());
    }
    return ZQLoadStepResult::kFinished;
}

ZQLoadStepResult ZQModelController::loadArchiveStep(const std::string& key) {
    ZQModelLoaderState& state = *m_loaderState;
    if (state.stopped) return ZQLoadStepResult::kFailed;
    if (state.finished()) return endOfLoading();
    if (!m_dataArchive)
        return stopLoading(kNoDataArchive, "data/data.pkg", "no package is open", "is not open: start-up failed");
    if (!keyTableInstalled())
        return stopLoading(kFailedToLoadKeys, describeFile(kKeyTableName), "no key table is installed",
                           "was not read: start-up failed");
    state.updateProgress(m_creators.size());

    std::string reading = state.firstOfPhase ? state.packFileName() : state.currentName;
    try {
        const ZQLoadFileResult result = loadArchiveEntry(reading, state.connectionsPass(), key);
        state.loadedNames.insert(reading);
        if (state.firstOfPhase && !state.connectionsPass() && result == ZQLoadFileResult::kMissing)
            return stopLoading(kUnableToLoadData, describeFile(reading), "missing",
                               "is missing: the game's data is incomplete");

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
        return stopLoading(kUnableToLoadData, describeFile(reading), error.what(), likelyCause(error));
    }
}

ZQLoadStepResult ZQModelController::loadFilesStep() {
    ZQModelLoaderState& state = *m_loaderState;
    if (state.stopped) return ZQLoadStepResult::kFailed;
    if (state.finished()) return endOfLoading();
    if (!keyTableInstalled())
        return stopLoading(kFailedToLoadKeys, m_dataFolderPath + "/" + kKeyTableName, "no key table is installed",
                           "was not read: start-up failed");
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
            return stopLoading(kUnableToLoadData, path, "missing", "is missing: the game's data is incomplete");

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
        return stopLoading(kUnableToLoadData, path, error.what(), likelyCause(error));
    }
}
