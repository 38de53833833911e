#pragma once

#include <optional>
#include <vector>

// The desktop keys of the game, written once as data.
//
// Game actions (the input controller's action ids) are driven by the keys the game's
// author chose in the general settings ("Move Up/Down/Left/Right Key", "Motor CW/CCW Key",
// "Rotate Left/Right Key", "Shoot Key", "Jump Key"), given in the editor's key numbering
// and translated through the key-code map; a setting whose key the map does not hold
// drives nothing. They are pressed on key-down and released on key-up. With the default
// settings the arrow keys move, J jumps, space shoots, comma and full stop lean left and
// right, and X and Z turn motors clockwise and counter-clockwise.
//
// Navigation: on key-up the arrow keys move the highlight of the running screen's buttons
// and Enter presses the highlighted one, standing for a handheld's direction pad and its
// centre. Backspace and Escape are back keys.
//
// A key with no row does nothing at all; in particular no engine key code passes through
// as an action of its own number.
namespace zqkeys {

// The game actions a key drives, in the order of the settings above (a key the author gave
// to two actions drives both); none for most keys.
std::vector<int> gameActionsOfKey(int engineKeyCode);
// The navigation input (the input controller's input ids) a key sends on release, if any.
std::optional<int> navigationOfKey(int engineKeyCode);
// Whether the key is a back key.
bool isBackKey(int engineKeyCode);

}  // namespace zqkeys
