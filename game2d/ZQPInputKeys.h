#pragma once

#include <optional>

// The desktop key map: which engine key codes drive the game, written once as data.
//
// Game actions (the input controller's action ids) are pressed on key-down and released on
// key-up: Space jumps; the arrow keys and W, A, S, D move (up, left, down, right); X
// shoots; Q and E lean left and right; Z and C turn motors backward and forward.
//
// Navigation: on key-up the arrow keys move the highlight of the running screen's buttons
// and Enter presses the highlighted one, standing for a handheld's direction pad and its
// centre. Backspace is the back key.
//
// A key with no row does nothing at all; in particular no engine key code passes through
// as an action of its own number.
namespace zqkeys {

// The game action a key drives, if any.
std::optional<int> gameActionOfKey(int engineKeyCode);
// The navigation input (the input controller's input ids) a key sends on release, if any.
std::optional<int> navigationOfKey(int engineKeyCode);
// Whether the key is the back key.
bool isBackKey(int engineKeyCode);

}  // namespace zqkeys
