#pragma once

// The player from start to end, in the working folder that holds "data/", "Default.png"
// and "icon.ico": the window (or, headless, a view without one), the key table and the
// loading screen's data, the saved window mode, title, icon and design size, then the
// main loop until the window closes or loading fails. Progress is saved and the loader
// stopped once the loop has ended, before anything is torn down.
//
// Returns the exit status: 0, or 1 when the window cannot be opened, the game's data
// cannot be opened or read (a package that does not open, a damaged data file, an
// error on the loader thread). Every such failure is logged with its reason.
struct ZQPlayerOptions {
    // No window, no GL context and no sound device (tests); frames run as fast as they can.
    bool headless = false;
    // Once the loop has ended and the progress is saved, the process ends at once instead of
    // returning (the player's own entry point; tests return).
    bool endProcessAfterSave = false;
};

int zqPlayerMain(const ZQPlayerOptions& options);
