-- The drawing benchmarks' peer: a scene drawn by LOVE. Its argument is a folder holding the
-- scene: "particles.txt" there makes it the particle scene (particles.lua), otherwise the
-- sprite scene (sprites.lua). Driven over standard input: each line is a number of frames
-- to draw; after drawing them it answers "frames <count> <seconds>" and waits for the next.
-- It quits at the end of its input.

local function readFile(path)
    local file = assert(io.open(path, "rb"))
    local bytes = file:read("*a")
    file:close()
    return bytes
end

local function exists(path)
    local file = io.open(path, "rb")
    if file then file:close() end
    return file ~= nil
end

-- The default loop without its 1 ms sleep a frame.
function love.run()
    local folder = love.arg.parseGameArguments(arg)[1]
    local scene = exists(folder .. "/particles.txt") and require("particles") or require("sprites")
    scene.load(folder, readFile)
    io.stdout:setvbuf("no")
    return function()
        local line = io.read("*l")
        local count = line and tonumber(line)
        if not count then return 0 end
        local start = love.timer.getTime()
        for _ = 1, count do
            love.event.pump()
            for name in love.event.poll() do
                if name == "quit" then return 0 end
            end
            love.timer.step()
            love.graphics.origin()
            love.graphics.clear(0, 0, 0, 1)
            scene.frame()
            love.graphics.present()
        end
        io.write(string.format("frames %d %.9f\n", count, love.timer.getTime() - start))
    end
end
