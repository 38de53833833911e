-- The sprite scene: a folder holding "atlas.rgba" (64 x 64 RGBA pixels, rows top first)
-- and "sprites.txt" (one sprite a line: x, y from the bottom, frame, degrees clockwise).
-- Every sprite turns a degree further each frame.

local SPIN = 1      -- degrees per frame
local HEIGHT = 640
local HALF = 8

local scene = {}
local image, quads, sprites = nil, {}, {}
local frame = 0

function scene.load(folder, readFile)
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

function scene.frame()
    frame = frame + 1
    local spin = math.rad(frame * SPIN)
    local g = love.graphics
    for i = 1, #sprites do
        local s = sprites[i]
        g.draw(image, s[3], s[1], s[2], s[4] + spin, 1, 1, HALF, HALF)
    end
end

return scene
