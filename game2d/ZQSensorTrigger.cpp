#include "game2d/ZQSensorTrigger.h"

#include "game2d/physics/ZQBox2D.h"

void zqMakeSensorTrigger(b2Body* body) {
    if (!body) return;
    body->SetType(b2_dynamicBody);
    body->SetGravityScale(0.0f);
    if (b2Fixture* first = body->GetFixtureList()) first->SetSensor(true);
}
