-- The drawing benchmark's scene drawn by LOVE. Its argument is a folder holding
-- "atlas.rgba" (64 x 64 RGBA pixels, rows top first) and "sprites.txt" (one sprite a
-- line: x, y from the bottom, frame, degrees clockwise). Driven over standard input: each
-- line is a number of frames to draw; after drawing them it answers
-- "frames <count> <seconds>" and waits for the next. It quits at the end of its input.

local SPIN = 1      -- degrees per frame
local HEIGHT = 640
local HALF = 8

local image, quads, sprites = nil, {}, {}
local frame = 0

local function readFile(path)
    local file = assert(io.open(path, "rb"))
    local bytes = file:read("*a")
    file:close()
    return bytes
end

local function load(folder)
    local pixels = love.image.newImageData(64, 64, "rgba8", readFile(folder .. "/atlas.rgba"))
    image = love.graphics.newImage(pixels)
    image:setFilter("linear", "linear")
    for i = 0, 15 do
        quads[i] = love.graphics.newQuad((i % 4) * 16, math.floor(i / 4) * 16, 16, 16, 64, 64)
    end
    for line in io.lines(folder .. "/sprites.txt") do
        local x, y, f, r = line:match("(%S+) (%S+) (%S+) (%S+)")
        sprites[#sprites + 1] = {tonumber(x), HEIGHT - tonumber(y), quads[tonumber(f)], math.rad(tonumber(r))}
    end
end

local function draw()
    local spin = math.rad(frame * SPIN)
    local g = love.graphics
    for i = 1, #sprites do
        local s = sprites[i]
        g.draw(image, s[3], s[1], s[2], s[4] + spin, 1, 1, HALF, HALF)
    end
end

-- The default loop without its 1 ms sleep a frame.
function love.run()
    load(love.arg.parseGameArguments(arg)[1])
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
            frame = frame + 1
            love.graphics.origin()
            love.graphics.clear(0, 0, 0, 1)
            draw()
            love.graphics.present()
        end
        io.write(string.format("frames %d %.9f\n", count, love.timer.getTime() - start))
    end
end
