#pragma once

#include <string>

// The text a score label shows ("kScoreVector"): the score entry chosen by "World"
// ("kCurrentWorld" the current entry, "kGlobal" the global entry, else the world of that
// name), the counter chosen by "Score Type" ("kScoreDistance", "kScorePoints", else
// coins) and the value chosen by "Amount" ("kScoreBest", "kScoreTotal", else the running
// value; for the global entry the sum of every world's running values). Distances show
// rounded to whole units, points and coins as integers.
std::string zqScoreText(const std::string& world, const std::string& scoreType, const std::string& amount);
