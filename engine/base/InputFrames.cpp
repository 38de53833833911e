#include "engine/base/InputFrames.h"

namespace cocos2d {

namespace {

// The main thread's: the window, drawing and input all run there.
uint64_t g_framesShown = 0;
std::optional<uint64_t> g_currentStamp;

}  // namespace

uint64_t InputFrames::framesShown() { return g_framesShown; }

void InputFrames::frameShown() { ++g_framesShown; }

std::optional<uint64_t> InputFrames::currentStamp() { return g_currentStamp; }

bool InputFrames::currentEventSaw(uint64_t frame) { return !g_currentStamp || *g_currentStamp >= frame; }

InputFrames::Dispatch::Dispatch(uint64_t stamp) : _outer(g_currentStamp) { g_currentStamp = stamp; }

InputFrames::Dispatch::~Dispatch() { g_currentStamp = _outer; }

}  // namespace cocos2d
