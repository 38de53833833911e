/*
 * Moves a load through its two passes and turns its position into a pack file name and a
 * percentage. Moving on clears what belongs to one pass. The damage count, highest id and both
 * sets of read files last until a reset, so the passes can be compared afterwards.
 */
#include "model/ZQModelLoaderState.h"

#include <algorithm>

namespace {

const char* const kFirstClass = "ZQModelGeneralSettings";
constexpr int32_t kPassShare = 50;

}  // namespace

std::string ZQModelLoaderState::packFileName() const {
    if (phase == kFinishedPhase) return {};
    return currentName + "." + std::to_string(fileNumber) +
           (phase == kAttributesPhase ? ".attributes.pack" : ".connections.pack");
}

int32_t ZQModelLoaderState::nextPhase() {
    // Once finished, further calls change nothing, so the phase cannot run past the last one.
    if (phase != kFinishedPhase) {
        currentName = kFirstClass;
        fileNumber = 0;
        loadedNames.clear();
        ++phase;
        firstOfPhase = true;
        if (phase == kFinishedPhase) progress.store(100);
    }
    return phase;
}

void ZQModelLoaderState::reset() {
    currentName = kFirstClass;
    fileNumber = 0;
    loadedNames.clear();
    phase = kAttributesPhase;
    firstOfPhase = true;
    progress.store(0);
    damagedFiles = 0;
    stopped = false;
    highestId = 0;
    attributesFilesRead.clear();
    connectionsFilesRead.clear();
}

std::vector<std::string> ZQModelLoaderState::unpairedAttributesFiles() const {
    static const std::string kAttributes = ".attributes.", kConnections = ".connections.";
    std::vector<std::string> unpaired;
    for (const std::string& name : attributesFilesRead) {
        std::string pair = name;
        // Only the last marker is swapped, so an earlier one in a path stays; a name without it
        // makes replace throw.
        pair.replace(pair.rfind(kAttributes), kAttributes.size(), kConnections);
        if (!connectionsFilesRead.count(pair)) unpaired.push_back(name);
    }
    std::sort(unpaired.begin(), unpaired.end());
    return unpaired;
}

void ZQModelLoaderState::updateProgress(size_t classCount) {
    if (classCount == 0) return;
    const double passPart = static_cast<double>(static_cast<unsigned>(loadedNames.size())) /
                            static_cast<double>(static_cast<unsigned>(classCount)) * kPassShare;
    // With 30 of 120 names read, 12.5 is cut to 12, or 62 in the connections pass.
    const int32_t value = static_cast<int32_t>(std::min<double>(passPart, kPassShare)) + kPassShare * phase;
    progress.store(std::clamp<int32_t>(value, 0, 100));
}
