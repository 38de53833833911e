/*
 * Empties the in-memory scores, checkpoints and lock flags before the settings are reset and
 * saved, because that save writes their texts too.
 */
#include "services/ZQProgressReset.h"

#include "services/ZQPSettingsController.h"
#include "services/ZQScoreStore.h"

void zqResetProgress() {
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    scores.clearAll();
    scores.parseCheckpoints("");
    scores.parseLockStates("");
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    settings->reset(true);
    settings->save();
}
