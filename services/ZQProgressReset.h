#pragma once

// The reset of the player's progress (the "kResetButton" action, once confirmed): scores,
// checkpoints and lock flags are emptied (the lock listeners hear of it), the settings
// store goes back to a new player's state with its file removed, and the emptied state
// is saved.
void zqResetProgress();
