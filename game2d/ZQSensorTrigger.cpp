/*
 * Converts a finished body in place: a fixture added later keeps its own sensor flag.
 */
#include "game2d/ZQSensorTrigger.h"

#include "game2d/physics/ZQBox2D.h"
#include "game2d/physics/ZQBox2DNumbers.h"

void zqMakeSensorTrigger(b2Body* body) {
    if (!body) return;
    body->SetType(b2_dynamicBody);
    zqb2::setGravityScale(body, 0.0f);
    if (b2Fixture* first = body->GetFixtureList()) first->SetSensor(true);
}
