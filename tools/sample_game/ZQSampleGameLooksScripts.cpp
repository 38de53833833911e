/*
 * Holds two JavaScript texts and hangs each on a 3D world's scene as a script component, whose
 * update function runs on the dt it is handed. Both scripts look their objects up by name and
 * return quietly while one is not found, so a renamed object ends its effect without an error. The
 * variables at the top of each text carry state between updates, such as the box's own colour,
 * read before the first tint.
 */
#include "tools/sample_game/ZQSampleGameLooksScripts.h"

#include "schema/ZQModelComponentScript.h"
#include "schema/ZQModelScene.h"

namespace zqsample {
namespace {

// Positions are script units; the path runs along -Z, so what lies ahead has the smaller z.
const char* const kWorldLooks = R"JS(var box = null, plain = null, tintLeft = 0, passes = 0;
var nextPillarZ = null, faded = null, fadeTime = 0, updates = 0;
// The z of the nearest pillar still ahead of z, or null.
function pillarAhead(scene, z) {
    var nearest = null;
    scene.find('Pillar').forEach(function (pillar) {
        var at = pillar.worldPosition().z;
        if (at < z && (nearest === null || at > nearest)) nearest = at;
    });
    return nearest;
}
function tint(scene, dt, z) {
    if (box === null) {
        box = scene.findFirst('Lit Box');
        if (box === null) return;
        plain = box.color();
    }
    if (nextPillarZ !== null && z <= nextPillarZ) {
        box.setColor(255, 0, 0);
        tintLeft = 1;
        if (++passes == 1) {
            var red = box.color();
            log('world tint', red.r, red.g, red.b);
        }
    } else if (tintLeft > 0 && (tintLeft -= dt) <= 0) {
        box.setColor(plain.r, plain.g, plain.b, plain.a);
    }
    nextPillarZ = pillarAhead(scene, z);
}
// The first section's left-hand pillar (of the asset "First Pillar"), from full to nothing
// within a second.
function fade(scene, dt) {
    if (faded === null) {
        scene.find('First Pillar').forEach(function (pillar) {
            if (pillar.worldPosition().x < 0) faded = pillar;
        });
        if (faded === null) return;
    }
    if (fadeTime >= 1 || faded.isRemoved()) return;
    fadeTime = Math.min(1, fadeTime + dt);
    faded.setOpacity(1 - fadeTime);
    if (fadeTime >= 1) log('world fade', 'done');
}
function update(dt) {
    var scene = component.scene();
    var runner = scene.findFirst('Runner');
    if (runner === null) return;
    tint(scene, dt, runner.worldPosition().z);
    if (++updates > 60) fade(scene, dt);
}
)JS";

// Off the floor, the crate falls; four units below where it started it is put back there
// and stopped.
const char* const kCrateKeeper = R"JS(var crate = null, start = null, returns = 0;
function update(dt) {
    if (crate === null) {
        crate = component.scene().findFirst('Key Crate');
        if (crate === null) return;
        start = crate.position();
    }
    if (crate.position().y > start.y - 4) return;
    crate.setPosition(start.x, start.y, start.z);
    crate.physics().clearVelocities();
    log('crate back', ++returns);
}
)JS";

void addScript(ZQModelScene& scene, const char* name, const char* text) {
    auto model = ZQModelComponentScript::create(name);
    model->setScript(text);
    scene.addChild(model, true);
}

}  // namespace

// The tint compares the runner's z with the pillar z noted in the update before: with a pillar at
// -10, a step from -9.9 to -10.1 counts as a pass. Two pillars at the same z make one pass. The
// fade waits for 60 updates that found the runner; 0.25 seconds into it the opacity is 0.75.
void addWorldLooks(ZQModelScene& world) { addScript(world, kWorldLooksName, kWorldLooks); }

// The start is taken in the first update that finds the crate: from a start at y 2 it goes back
// once it is at -2 or lower. Its velocities are cleared too, so that the speed of the fall does
// not carry on.
void addCrateKeeper(ZQModelScene& physicsWorld) { addScript(physicsWorld, kCrateKeeperName, kCrateKeeper); }

}  // namespace zqsample
