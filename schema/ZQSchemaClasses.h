#pragma once

// Installs the game-data classes into the model layer (ZQModelSchema): the table of every
// model class that game data may name, and the general settings' shared instance. The
// player, each test program and each tool that reads or writes game data calls it once at
// start, before the first model controller is made; calling it again changes nothing.
void zqInstallSchemaClasses();
