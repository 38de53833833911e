#pragma once

#include <memory>

class ZQModelSound;

// Plays a button's click or release sound once (nothing for an empty model), unless the
// player muted the sound effects.
void zqPlayButtonSound(const std::shared_ptr<ZQModelSound>& sound);
