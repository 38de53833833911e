/*
 * Logs why a game cannot be loaded and shows the reason in an error box.
 */
#include "app/ZQLoadingError.h"

#include "common/ZQLog.h"
#include "engine/base/Director.h"
#include "engine/platform/GLViewImpl.h"
#include "platform/ZQErrorBox.h"

const char* const kZQLoadingErrorTitle = "The game cannot start";

void zqReportLoadingError(const std::string& text) {
    zqLog("%s", text.c_str());
    zqOpenLoadingErrorBox(text);
}

void zqOpenLoadingErrorBox(const std::string& text) {
    // The cast gives null for a missing view or one of another type; the box is then requested
    // with no window.
    auto* window = dynamic_cast<cocos2d::GLViewImpl*>(cocos2d::Director::getInstance()->getOpenGLView());
    if (zqShowErrorBox(window ? window->getWindow() : nullptr, kZQLoadingErrorTitle, text) == ZQBoxEnd::kPlayerEnding)
        zqLog("[ZQPlayer] loading error closed as the player ends");
}
