#pragma once

#include "game2d/physics/ZQBox2D.h"

// The triangle fan of a 2D light, built on the CPU each frame: rays from the light's centre
// toward the corners of its range and, with shadows, toward the vertices (and circle
// tangents) of the shadow casters in range, each clipped at the nearest caster. Everything
// lives in fixed arrays, so a frame allocates nothing but the two fixture lists of its
// queries. Vertices are design units relative to the centre; entry 0 is the centre.
//
// The fan never outgrows its arrays: each target may add two vertices, so appending stops
// one entry short of the capacity, which keeps room for the vertex that closes the fan.
class ZQLightFan {
public:
    static constexpr int kCapacity = 1024;
    // Shape targets are added only while there are at most this many.
    static constexpr int kMaxShapeTargets = 1018;
    // Each query collects at most this many shadow casters.
    static constexpr int kMaxCasters = 80;

    // Whether a fixture blocks the light. The default asks the fixture's 2D object.
    using ShadowTest = bool (*)(const b2Fixture* fixture);
    static bool objectCastsShadow(const b2Fixture* fixture);

    // centre in metres, radius in metres. Without shadows the fan is the centre and the four
    // corners of the range; a centre inside a caster gives the centre alone.
    void build(const b2World* world, const b2Vec2& centre, float radius, bool shadows,
               ShadowTest castsShadow = &objectCastsShadow);
    // No fan at all (nothing is drawn).
    void clear() { m_vertexCount = m_targetCount = 0; }
    // Puts vertices 1 .. count-1 in descending order of angle, repeats vertex 1 after them
    // to close the fan, and works out the texture coordinates (the centre at 0.5, 0.5; the
    // range's edge at 0.5 +- 0.6). Returns the number of vertices to draw, 0 for no fan.
    int close(float radius);

    int vertexCount() const { return m_vertexCount; }
    int targetCount() const { return m_targetCount; }
    const float* vertices() const { return &m_vertices[0].x; }
    const float* texCoords() const { return &m_texCoords[0].x; }
    b2Vec2 vertex(int i) const { return m_vertices[i]; }
    // Ray target i, metres from the centre.
    b2Vec2 target(int i) const { return m_targets[i]; }

private:
    void appendVertex(const b2Vec2& v);
    void addTarget(const b2Vec2& target, const b2Vec2& offset);
    void addShapeTargets(const b2Fixture* fixture, const b2Vec2& centre);

    b2Vec2 m_vertices[kCapacity];
    b2Vec2 m_texCoords[kCapacity];
    b2Vec2 m_targets[kCapacity];
    b2Vec2 m_targetOffsets[kCapacity];
    double m_angles[kCapacity];
    int m_targetCount = 0;
    int m_vertexCount = 0;
};
