#pragma once

class b2Body;

// Triggers (teleports, logic areas, gatekeepers, screen jumps) notice what touches them
// without pushing it: their body turns dynamic without gravity and its first fixture
// becomes a sensor. Nothing happens without a body.
void zqMakeSensorTrigger(b2Body* body);
