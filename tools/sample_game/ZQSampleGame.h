#pragma once

#include <string>

// Writes the sample game into a folder, as a game ships: "data/" with its data files,
// atlas page, font and sounds, the splash "Default.png" and the window icon "icon.ico".
// Every picture is drawn here and every sound made with sox and lame. Throws
// std::runtime_error with the reason when something cannot be written.
//
// The game: a loading screen with a loading bar, a 3D scene that runs the game's scripts
// (see ZQSampleGameScripts.h) and shows the menu over itself; a menu with a title, a
// "PLAY" button that leads through its link to a second screen (with a "BACK" button),
// an "EXIT" button, a full-screen / windowed button pair and a button that mutes all
// sound; button clicks make a sound and the menu plays music.
//
// A game written with the endless runner has no gap in the runner world's ground, so a run
// never ends by itself: for tests that play in it and must not have the game move on to its
// game-over screen while they look.
struct ZQSampleGameOptions {
    bool endlessRunner = false;
};
void zqWriteSampleGame(const std::string& folder, const ZQSampleGameOptions& options = {});
