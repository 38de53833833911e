/*
 * Makes the button of its own URL type, which is given an address where button() sets an action,
 * and leaves picture, sound and label to dressButton.
 */
#include "tools/sample_game/ZQSampleGameLinks.h"

#include "schema/ZQModelObjectButtonUrl.h"
#include "tools/sample_game/ZQSampleGameParts.h"

namespace zqsample {

void addWebLinkButton(ZQModelScreen& screen, Pictures& pictures, const ZQModelFont& font, const ZQModelSound& click) {
    auto link = ZQModelObjectButtonUrl::create("Web");
    setText(*link, "URL", kWebLinkAddress);
    dressButton(screen, *link, pictures, font, click, "WEB", kWebLinkButton, kWebLinkColor);
}

}  // namespace zqsample
