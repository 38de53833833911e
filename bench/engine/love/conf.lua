-- The drawing benchmarks' peer: a window beside the engine's on the same X screen, no
-- vsync, and no modules the scene does not use (no sound device is opened).
function love.conf(t)
    t.identity = "zq-draw-bench"
    t.window.title = "LOVE peer"
    t.window.width = 1136
    t.window.height = 640
    t.window.x = 1200
    t.window.y = 0
    t.window.vsync = 0
    t.window.msaa = 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.touch = false
    t.modules.video = false
end
