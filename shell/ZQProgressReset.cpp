/*
 * Clears the score store, then resets the settings and saves them, working on the two shared
 * instances.
 */
#include "shell/ZQProgressReset.h"

#include "shell/ZQPSettingsController.h"
#include "shell/ZQScoreStore.h"

void zqResetProgress() {
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    scores.clearAll();
    scores.parseCheckpoints("");
    scores.parseLockStates("");
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    settings->reset(true);
    settings->save();
}
