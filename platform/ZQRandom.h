#pragma once

#include <cstdint>

// The process-wide stand-in for the C library's rand()/srand() of the platform the games
// were made on: a linear congruential generator with 15-bit results (0..32767). Every
// random spread in the game data assumes this range, so all game code draws from here,
// never from the C library (whose range and sequence differ).
constexpr int kZQRandMax = 32767;

int zqRand();
void zqSrand(uint32_t seed);
