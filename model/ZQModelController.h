#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/ZQLimits.h"
#include "engine/platform/FileAccess.h"
#include "model/ZQDataFileReader.h"
#include "model/ZQModel.h"
#include "model/ZQModelLoaderState.h"
#include "model/ZQModelRegistry.h"
#include "model/ZQModelSchema.h"

class ZQArchiveReader;
class ZQBaseAttribute;

using ZQModelCreatorMap = std::unordered_map<std::string, ZQModelCreator>;

// The one owner of the game data while the program runs: every model of the loaded game
// is registered here by id and by class id. Registering a model registers its tree (its
// children and the models some of its references hold); removal follows the same rules.
// A process-wide singleton made on first use; no locks: the loader thread is the only
// user while it runs, the main thread afterwards (but for the atomic progress value).
//
// It also loads the game: at start-up readFileArchive reads the key table and the small
// preload set the loading screen needs; then a loader thread calls loadArchiveStep (game
// package) or loadFilesStep (loose files) until a step answers kFinished or kFailed.
class ZQModelController {
public:
    static ZQModelController* getInstance();
    virtual ~ZQModelController();

    // The next model id: increments the counter and returns the new value.
    int nextModelId() { return ++m_idCounter; }
    int idCounter() const { return m_idCounter; }
    void setIdCounter(int value) { m_idCounter = value; }

    void addModel(const std::shared_ptr<ZQModel>& model, unsigned index = static_cast<unsigned>(-1));
    void removeModel(const std::shared_ptr<ZQModel>& model);
    std::shared_ptr<ZQModel> getModel(int id) const;
    std::vector<std::shared_ptr<ZQModel>> modelsOfClassId(unsigned classId) const;
    size_t modelCount() const { return m_models.size(); }

    void onModelChanged(const std::shared_ptr<ZQModel>& model);
    void onAttributeChanged(ZQBaseAttribute* attribute, int kind);
    void updateModelId(const std::shared_ptr<ZQModel>& model, int oldId);
    void clear();

    bool dataChanged() const { return m_dataChanged; }
    const std::string& errorText() const { return m_errorText; }
    // One plain sentence for the player when loading failed: the file and the likely
    // cause (also logged); empty otherwise.
    const std::string& errorReport() const { return m_errorReport; }
    // Whether the load under way, or the last one, has failed or will end failed (a damaged
    // file lets it go on to its end first). Set before the failure's first log line, on the
    // thread that loads; any thread may ask. clear() starts a load without it.
    bool loadHasFailed() const { return m_loadFailed.load(); }
    void setErrorText(const std::string& text) { m_errorText = text; }
    bool archiveMode() const { return m_archiveMode; }
    void setArchiveMode(bool archiveMode) { m_archiveMode = archiveMode; }
    std::string dataFolder() const { return m_dataFolderPath; }

    // Loading. Every error of the data, the key table or the package is caught here:
    // logged, kept in errorText, and answered as failure, never as a crash.
    //
    // Opens the package (package mode), reads the key table and loads the preload set.
    // False when the package, the key table or the general settings could not be read, or
    // a file was damaged.
    bool readFileArchive(const std::string& path, const std::string& key);
    // One step: one package entry or loose file. A step after the end answers the same
    // end again and changes nothing; clear() starts a new load.
    ZQLoadStepResult loadArchiveStep(const std::string& key);
    ZQLoadStepResult loadFilesStep();
    // 0 to 100; may be read from any thread while a step runs on another.
    int32_t loadingProgress() const { return m_loaderState->loadingProgress(); }
    void closeArchive();

    // The pieces of a step. Reading one package entry or loose file gives kLoaded,
    // kMissing, or kFailed (errorText set); errors of the data are thrown.
    ZQLoadFileResult loadArchiveEntry(const std::string& name, bool connections, const std::string& key);
    ZQLoadFileResult loadPackFile(const std::string& path, bool connections);
    ZQDataFileReader::Summary loadPackBuffer(const unsigned char* data, size_t length, bool connections);
    // The password of the package's entries, made from the package key.
    static std::string packagePassword(const std::string& key);

    // A new model T::create(name), registered at the end of its class list (animation
    // references, assets and units make the animation, collision polygon and spawner they
    // need on first use).
    template <class T>
    std::shared_ptr<T> createRegisteredModel(const std::string& name) {
        auto model = T::create(name);
        addModel(model);
        return model;
    }

    // The class registry, filled from the installed schema (ZQModelSchema): a new model of
    // the named class, or empty for a name that is not registered.
    std::shared_ptr<ZQModel> createModel(const std::string& className) const;
    const ZQModelCreatorMap& creators() const { return m_creators; }
    // Test fixtures add model classes of their own beside the game's and take them out
    // again; the player never changes the registry after construction.
    void registerModelClass(const std::string& className, ZQModelCreator creator);
    void unregisterModelClass(const std::string& className);

    // Typed queries. The exact forms match only models of class T itself, the kind forms
    // models of T and its subclasses.
    template <class T>
    std::vector<std::shared_ptr<T>> modelsOfType() const {
        std::vector<std::shared_ptr<T>> result;
        auto it = m_modelsByClass.find(T::staticClassId());
        if (it == m_modelsByClass.end()) return result;
        result.reserve(it->second.size());
        for (const auto& model : it->second) result.push_back(std::static_pointer_cast<T>(model));
        return result;
    }
    template <class T>
    std::shared_ptr<T> modelById(int id) const {
        auto model = getModel(id);
        return model && model->classId() == T::staticClassId() ? std::static_pointer_cast<T>(model) : nullptr;
    }
    template <class T>
    std::shared_ptr<T> modelOfKindById(int id) const {
        auto model = getModel(id);
        return model && model->isKindOf(T::staticClassId()) ? std::static_pointer_cast<T>(model) : nullptr;
    }
    // The first registered model of class T itself (the start screen), or empty.
    template <class T>
    std::shared_ptr<T> firstModelOfType() const {
        auto it = m_modelsByClass.find(T::staticClassId());
        if (it == m_modelsByClass.end() || it->second.empty()) return nullptr;
        return std::static_pointer_cast<T>(it->second.front());
    }

protected:
    ZQModelController();

    virtual void registerModelTree(const std::shared_ptr<ZQModel>& model);
    virtual void unregisterModelTree(const std::shared_ptr<ZQModel>& model);
    virtual void modelChanged(const std::shared_ptr<ZQModel>& model) { m_dataChanged = true; }
    virtual void attributeChanged(ZQBaseAttribute* attribute, int kind) { m_dataChanged = true; }

private:
    void registerModelClasses();
    bool isRegistered(const ZQModel* model) const;

    // Reads one data file by name, from the package or the data folder.
    ZQLoadFileResult loadNamedFile(const std::string& name, bool connections, const std::string& key);
    ZQLoadFileResult loadFileBytes(const std::string& name, const unsigned char* data, size_t length, bool connections);
    // The bytes of a file by name, from the package or the data folder, and how the read
    // went (kMissing for an entry the package lacks).
    cocos2d::FileReadStatus readNamedBytes(const std::string& name, const std::string& key,
                                           std::vector<unsigned char>& bytes, size_t limit);
    bool keyTableInstalled() const;
    std::string keyTableCause(cocos2d::FileReadStatus status, const std::string& keyTable) const;
    bool keyTableFits(const std::string& key);
    // Start-up ends on a key table that cannot be this data's: logged, errorText set, the
    // table taken out again. Returns false.
    bool rejectKeyTable(const std::string& why);
    // Ends loading with an error: logged, kept in errorText, later steps do nothing.
    ZQLoadStepResult stopLoading(const std::string& errorText, const std::string& file, const std::string& detail,
                                 const std::string& cause);
    ZQLoadStepResult endOfLoading();
    // Notes that the load has failed and writes the first line of the failure.
    void noteLoadFailure();
    // The plain line after the log lines of a failure: "<file> <cause>".
    void explainFailure(const std::string& file, const std::string& cause);
    // A data file's name for the player: its path, or the package and the entry.
    std::string describeFile(const std::string& name) const;

    ZQModelCreatorMap m_creators;
    std::map<unsigned, std::vector<std::shared_ptr<ZQModel>>> m_modelsByClass;
    ZQModelRegistry m_models;
    std::string m_errorText;
    std::string m_errorReport;
    std::atomic<bool> m_loadFailed{false};
    bool m_dataChanged = false;
    std::atomic<int> m_idCounter{0};
    bool m_archiveMode = false;
    std::unique_ptr<ZQArchiveReader> m_dataArchive;
    std::unique_ptr<ZQModelLoaderState> m_loaderState = std::make_unique<ZQModelLoaderState>();
    std::string m_dataFolderPath = "data";
};
