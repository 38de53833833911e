#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// The generated games that loading is measured on: one per size, each written loose under
// "<folder>/data" and as the package "<folder>/data/data.pkg", in a temporary folder that
// lives as long as the benchmark program.
struct ZQBenchGame {
    std::filesystem::path folder;
    std::vector<std::string> dataFiles;  // the data files, in package order, without the key table
    size_t models = 0;
};

// What every process that loads a game needs first: the game's classes and the fixture
// class registered, and a log that writes nowhere (one line per file would time the
// terminal).
void zqBenchPrepareProcess();

// The game of `fixtures` fixture models, written on first use.
const ZQBenchGame& zqBenchGame(int fixtures);
