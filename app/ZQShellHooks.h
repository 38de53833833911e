#pragma once

// Joins the parts of the player that are built apart: the settings store's questions
// about the game data, the models' calls into the shell (navigator, screen runner,
// settings store, lock flags), the score store's running scene and world, the scripts'
// settings functions and the running screens that scripts reach. Set once at launch,
// before the settings store is first made.
void zqInstallShellHooks();
