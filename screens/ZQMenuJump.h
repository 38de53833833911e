#pragma once

#include <memory>

class ZQModelComponentEvent;

// A 3D event component's menu jump: its navigation port is looked up in the running 3D
// scene's model, else in the current UI screen's model; the port's first link names the
// destination. Over a UI screen the jump waits for the screen's exit animation (the world
// behind is paused or resumed by "Pause Current World"); without one the destination opens
// at once, and a world still shown behind it is paused when "Pause Current World" is set.
// Nothing without a port or a link.
void zqFollowMenuJump(const std::shared_ptr<ZQModelComponentEvent>& event);
