#pragma once

// Lets 2D buttons, images and texts hold their script objects ("Button", "Image",
// "Label") through the script host. Called once at start, before screens are built.
void zqInstallScriptHolders();
