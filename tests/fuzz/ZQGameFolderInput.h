#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/support/ZQGameWriter.h"

// The input of the game-folder fuzz target: for each file of the sample game in turn, a
// length of three bytes (little endian) and that many bytes (fewer at the end of the input).
// The files the input does not reach are absent from the folder.
ZQGameWriter::Files zqSplitGameFolderInput(const ZQGameWriter::Files& game, const std::uint8_t* data,
                                           std::size_t size);
std::vector<std::uint8_t> zqJoinGameFolderInput(const ZQGameWriter::Files& files);
