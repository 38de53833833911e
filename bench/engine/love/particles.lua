-- The particle scene: a folder holding "dot.rgba" (16 x 16 RGBA pixels, rows top first)
-- and "particles.txt" (one setting a line: name, then numbers; y grows upwards, angles in
-- degrees). One additive particle system, filled to its capacity before the first frame,
-- advanced by 1/60 s and drawn every frame.

local HEIGHT = 640
local STEP = 1 / 60

local scene = {}
local system, at = nil, nil

function scene.load(folder, readFile)
    local pixels = love.image.newImageData(16, 16, "rgba8", readFile(folder .. "/dot.rgba"))
    local image = love.graphics.newImage(pixels)
    image:setFilter("linear", "linear")
    local s = {}
    for line in io.lines(folder .. "/particles.txt") do
        local values = {}
        for word in line:gmatch("%S+") do values[#values + 1] = word end
        local name = table.remove(values, 1)
        for i = 1, #values do values[i] = tonumber(values[i]) end
        s[name] = values
    end
    system = love.graphics.newParticleSystem(image, s.count[1])
    system:setEmissionRate(s.rate[1])
    system:setParticleLifetime(s.life[1], s.life[1])
    system:setEmissionArea("uniform", s.area[1], s.area[2])
    system:setSpeed(s.speed[1] - s.speed[2], s.speed[1] + s.speed[2])
    system:setDirection(-math.rad(s.angle[1]))
    system:setSpread(math.rad(2 * s.angle[2]))
    system:setLinearAcceleration(s.gravity[1], -s.gravity[2], s.gravity[1], -s.gravity[2])
    system:setSizes(s.size[1] / 16)
    system:setSpin(math.rad(s.spin[1]))
    system:setColors(s.startColor[1], s.startColor[2], s.startColor[3], s.startColor[4],
                     s.endColor[1], s.endColor[2], s.endColor[3], s.endColor[4])
    system:start()
    while system:getCount() < s.count[1] do system:update(STEP) end
    at = {s.position[1], HEIGHT - s.position[2]}
end

function scene.frame()
    system:update(STEP)
    love.graphics.setBlendMode("add")
    love.graphics.draw(system, at[1], at[2])
    love.graphics.setBlendMode("alpha")
end

return scene
