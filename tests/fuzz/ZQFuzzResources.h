#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the resource and store fuzz targets share: a folder in memory (/dev/shm, removed at
// exit) holding a valid 1 x 1 page image "page.png", a headless engine, and a silent log.

// The folder, made on first use together with the engine.
const std::string& zqFuzzFolder();
// Writes the bytes as a file of the folder and answers its path.
std::string zqFuzzWrite(const std::string& name, const std::uint8_t* data, std::size_t size);
// Makes the folder the working folder with the start-up scripts the script host reads from
// it ("scripts/init.js" defining the value constructors, an empty "scripts/Event.js");
// false when the folder cannot be entered.
bool zqFuzzEnterScriptFolder();
// A 1 x 1 RGBA PNG.
const std::vector<std::uint8_t>& zqFuzzPagePng();
