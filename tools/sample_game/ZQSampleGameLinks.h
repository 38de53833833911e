#pragma once

#include "tools/sample_game/ZQSampleGameLayout.h"

class ZQModelFont;
class ZQModelScreen;
class ZQModelSound;

// The sample game's web link: a WEB button on the second screen (HELP) that opens the
// sample's web address in the desktop's browser.
namespace zqsample {

constexpr Box kWebLinkButton{568.0f, 170.0f, 320.0f, 90.0f};
constexpr Color kWebLinkColor{60, 140, 200};
constexpr const char* kWebLinkAddress = "https://example.org/zq-sample-game";

struct Pictures;
void addWebLinkButton(ZQModelScreen& screen, Pictures& pictures, const ZQModelFont& font, const ZQModelSound& click);

}  // namespace zqsample
