/*
 * Holds a script that tries out scene, camera, physics and animation calls in the running world,
 * and hangs it on the scene. Its update function counts its own calls: the 30th does the main work
 * and ends by starting the dancer's clip, and the 91st checks that clip, because the test for 90
 * comes before the increment. Other calls only count, so each log line appears once. The counter
 * is the only state kept between calls; the figure and the clip are looked up afresh each time.
 */
#include "tools/sample_game/ZQSampleGameWorldScript.h"

#include "schema/ZQModelComponentScript.h"
#include "schema/ZQModelScene.h"

namespace zqsample {
namespace {

// Positions are script units (50 scene units each); the path runs along -Z.
const char* const kWorldScript = R"JS(var updates = 0;
function update(dt) {
    if (updates == 90) logWave(component.scene());
    if (++updates != 30) return;
    var scene = component.scene();
    var runner = scene.findFirst('Runner');
    var pillars = scene.find('Pillar');
    var copy = scene.clone(pillars[0]);
    var at = runner.worldPosition();
    copy.setPosition(2, 0, at.z - 4);
    var screen = scene.camera().worldToScreen(at.x, at.y, at.z);
    // Along the right-hand row of pillars. The pictures' boxes that the ray meets are
    // measured in script units, so the ray is given in them too.
    var hits = scene.rayTest({x: 3, y: 3, z: at.z}, {x: 3, y: 3, z: at.z - 100});
    log('world script', 'runner', runner.name(), runner.isCharacter(), 'pillars', pillars.length,
        'clone', copy instanceof Entity, copy.position().x, 'level', scene.currentLevelName(),
        'screen', Math.round(screen.x), Math.round(screen.y), 'hits', hits.length,
        hits.length > 0 && hits[0].entity.name());
    // The red lamp beside the actor glows brighter. The physics world finds nothing high
    // above the showcase, and its ray down through the lit ground lists no component's
    // body or sensor (the ground and the track belong to no component).
    var lamp = scene.find('Red Lamp')[0];
    lamp.setIntensity(2);
    var physics = scene.physicsWorld();
    var sky = physics.checkSphereCollision({x: at.x + 6, y: at.y + 40, z: at.z - 4}, 0.5);
    var ray = physics.rayTest({x: at.x + 6, y: at.y + 5, z: at.z - 4}, {x: at.x + 6, y: at.y - 5, z: at.z - 4});
    var color = lamp.color();
    log('world lights', 'lamp', color.x, color.y, color.z, lamp.intensity(), 'sky', sky,
        'ray', ray.bodies.length, ray.sensors.length, 'warp', physics.timeWarp());
    playWave(scene);
}
// The dancer's clip, a minute long: a second later it still plays, further on.
function waveOf(scene) {
    var dancer = scene.findFirst('Dancer');
    return {figure: dancer.component('Dancer Figure'), clip: dancer.component('Dancer Clip').animation()};
}
function playWave(scene) {
    var wave = waveOf(scene);
    wave.figure.playAnimation(wave.clip);
    log('world clip', wave.clip.name(), wave.clip.duration(), 'playing', wave.figure.isAnimationPlaying(wave.clip));
}
function logWave(scene) {
    var wave = waveOf(scene);
    log('world clip', wave.clip.name(), 'elapsed', wave.figure.animationTimeElapsed(wave.clip) > 0,
        'playing', wave.figure.isAnimationPlaying(wave.clip), 'clips', wave.figure.animations().length);
}
)JS";

}  // namespace

// The script finds its objects by name at run time, so they may be added before or after this
// call. By the 30th update the scene needs a "Runner", at least one "Pillar", a "Red Lamp" and a
// "Dancer" with its figure and clip components, since the script uses the results without checking
// them. Call this once per scene: a second script would keep its own counter and log everything
// again.
void addWorldScript(ZQModelScene& scene) {
    auto model = ZQModelComponentScript::create(kWorldScriptName);
    model->setScript(kWorldScript);
    scene.addChild(model, true);
}

}  // namespace zqsample
