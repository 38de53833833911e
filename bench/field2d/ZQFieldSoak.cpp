// A long run of a 2D world for memory and body count: a character running on and on while
// level sections stream in ahead of it and drop behind it, each section with falling
// boxes, flying platforms, coins and spawners firing copies of themselves. The character
// moves directly with the camera, hovering clear of the ground: a seam between two
// sections' grounds would otherwise catch a box-shaped runner that nobody makes jump. A
// camera that stands still for 5 s of play while the character lives ends the run with
// status 1 (the run stalled). Every 30 s of
// play it prints the time, the resident memory, the Box2D body count and the objects under
// the camera; at the end, the memory growth after the first minute and the largest body
// count.
//
//   field2d_soak [seconds of play, default 600]
//
// Frames run as fast as the machine allows, each one 1/60 s of play.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/field2d/ZQFieldBench.h"
#include "tests/support/ZQWorldBuilder.h"
#include "game2d/ZQPGameFieldCamera.h"
#include "game2d/ZQPInputController.h"
#include "game2d/physics/ZQBox2D.h"
#include "screens/ZQPScreenScene.h"

namespace {

constexpr long kStallFrames = 5 * 60;

}  // namespace

int main(int argc, char** argv) {
    const double playSeconds = argc > 1 ? std::atof(argv[1]) : 600.0;
    if (!(playSeconds > 0.0)) {
        std::fprintf(stderr, "usage: %s [seconds of play]\n", argv[0]);
        return 2;
    }
    zqbench::startEngine();
    zqbench::Mix start;
    start.count = 30;
    // Boxes on the ground would stop the run for good.
    start.cratesBlock = false;
    zqtest::world::CharacterMovement runner;
    runner.directMovement = true;
    zqbench::FieldWorld world(3.0f, 1200.0f, start, runner);
    zqbench::Mix busy;
    busy.count = 60;
    busy.spawners = true;
    busy.moving = true;
    busy.cratesBlock = false;
    world.addSection("Busy A", zqbench::kWindowWidth, busy);
    world.addSection("Busy B", zqbench::kWindowWidth, busy);
    ZQPScreenScene* field = world.play();
    if (!field) {
        std::fprintf(stderr, "the world did not start\n");
        return 1;
    }
    const long frames = static_cast<long>(playSeconds * 60.0);
    const auto began = std::chrono::steady_clock::now();
    double memoryAfterMinute = 0.0, memoryNow = 0.0;
    int mostBodies = 0;
    std::printf("%10s %10s %12s %8s %8s %10s %6s\n", "play s", "wall s", "memory MiB", "bodies", "objects", "camera x",
                "alive");
    float lastCameraX = field->cameraNode()->getPositionX();
    long stillFrames = 0;
    for (long frame = 1; frame <= frames; ++frame) {
        world.frame();
        mostBodies = std::max(mostBodies, field->world()->GetBodyCount());
        const float cameraX = field->cameraNode()->getPositionX();
        stillFrames = cameraX == lastCameraX && ZQPInputController::getInstance()->anyCharacterAlive() ? stillFrames + 1 : 0;
        lastCameraX = cameraX;
        if (stillFrames == kStallFrames) {
            std::printf("stalled: the camera stood still for %ld frames at %.0f, %.0f s into play\n", stillFrames,
                        static_cast<double>(-cameraX), static_cast<double>(frame) / 60.0);
            zqbench::endWorld();
            return 1;
        }
        if (frame % (30 * 60) != 0 && frame != frames) continue;
        memoryNow = zqbench::residentMiB();
        if (frame == 60 * 60 || (memoryAfterMinute == 0.0 && frame == frames)) memoryAfterMinute = memoryNow;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::printf("%10.0f %10.1f %12.1f %8d %8zu %10.0f %6s\n", static_cast<double>(frame) / 60.0, wall, memoryNow,
                    field->world()->GetBodyCount(), static_cast<size_t>(field->cameraNode()->getChildrenCount()),
                    static_cast<double>(-field->cameraNode()->getPositionX()),
                    ZQPInputController::getInstance()->anyCharacterAlive() ? "yes" : "no");
        std::fflush(stdout);
    }
    std::printf("memory after the first minute %.1f MiB, at the end %.1f MiB (%+.1f MiB); most bodies %d\n",
                memoryAfterMinute, memoryNow, memoryNow - memoryAfterMinute, mostBodies);
    zqbench::endWorld();
    return 0;
}
