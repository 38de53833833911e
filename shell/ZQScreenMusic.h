#pragma once

#include <memory>

class ZQModelSound;

// Starts a screen's background music (nothing for an empty model), unless the player
// muted the music; true when it started. Stopping keeps the music's data.
bool zqPlayScreenMusic(const std::shared_ptr<ZQModelSound>& music, bool loop);
void zqStopScreenMusic();
