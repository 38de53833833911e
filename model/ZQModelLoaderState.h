#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

// What one loading step tells the loader thread: go on, the whole game is loaded, or
// loading stopped on an error (the controller's errorText says which).
enum class ZQLoadStepResult { kContinue, kFinished, kFailed };

// What reading one data file by name gave: loaded, no such file or entry, or failed (the
// file could not be read, or no package is open; the controller's errorText says which).
enum class ZQLoadFileResult { kLoaded = 0, kMissing = 1, kFailed = 2 };

// Where loading the game data stands: the pass (attributes, connections, finished), the
// class or package entry being read, what this pass has read, and the progress value the
// loading screen shows. Owned by the model controller.
class ZQModelLoaderState {
public:
    static constexpr int32_t kAttributesPhase = 0;
    static constexpr int32_t kConnectionsPhase = 1;
    static constexpr int32_t kFinishedPhase = 2;

    ZQModelLoaderState() { reset(); }

    // "<currentName>.<fileNumber>.attributes.pack" or ".connections.pack"; empty once
    // finished.
    std::string packFileName() const;
    // Starts the next pass from the general settings; 100 % once finished. Returns the
    // new phase.
    int32_t nextPhase();
    // The state of a load that has not started.
    void reset();

    // Progress at the start of a step: each pass is worth 50, shared out over the names
    // read in the pass against the class count, never more than the pass's 50.
    void updateProgress(size_t classCount);
    int32_t loadingProgress() const { return progress.load(); }

    bool finished() const { return phase == kFinishedPhase; }
    bool connectionsPass() const { return phase != kAttributesPhase; }

    // The pass's marker in package entry names.
    const char* passMarker() const { return phase == kAttributesPhase ? ".attributes." : ".connections."; }

    // Loose mode: the class being read. Package mode: the entry the next step reads.
    std::string currentName;
    int32_t fileNumber = 0;
    // Classes (loose) or entries (package) finished in this pass.
    std::unordered_set<std::string> loadedNames;
    int32_t phase = kAttributesPhase;
    bool firstOfPhase = true;
    // 0 to 100: written by the loader thread, read by the main thread.
    std::atomic<int32_t> progress{0};

    // Files that were damaged or could not be read; loading goes on, but ends failed.
    int32_t damagedFiles = 0;
    // An error stopped loading; steps do nothing until the state is reset.
    bool stopped = false;
    // The highest model id loaded, so that models made later never take a loaded id.
    int32_t highestId = 0;
    // The data files (loose paths or package entries) loaded in each pass: every
    // attributes file has its connections file, or its models stay unlinked.
    std::unordered_set<std::string> attributesFilesRead;
    std::unordered_set<std::string> connectionsFilesRead;
    // The attributes files read whose connections files were not, in name order.
    std::vector<std::string> unpairedAttributesFiles() const;
};
