/*
 * Keeps a gradient as a list of colour stops and packs it as an array of small maps, each with a
 * position and four colour floats. setColorAt and unpackAttributes both write through stopAt,
 * which reuses the entry of an equal position, while setStops takes a list as given. The setters
 * report through valueChanged unless silent; unpacking makes no such call here.
 */
#include "model/ZQAttributeGradient.h"

#include "model/ZQPackContext.h"
#include "model/ZQPackKeyNames.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"

// The reference points into m_stops, and adding another stop may move that storage, so use it
// before the next call.
cocos2d::Color4F& ZQAttributeGradient::stopAt(float position) {
    for (auto& stop : m_stops)
        if (stop.first == position) return stop.second;
    m_stops.emplace_back(position, cocos2d::Color4F());
    return m_stops.back().second;
}

void ZQAttributeGradient::setColorAt(float position, const cocos2d::Color4F& color, bool silent) {
    stopAt(position) = color;
    if (!silent) valueChanged(kValueChanged);
}

void ZQAttributeGradient::setStops(const Stops& stops, bool silent) {
    if (&stops != &m_stops) m_stops = stops;
    if (!silent) valueChanged(kValueChanged);
}

cocos2d::Color4F ZQAttributeGradient::colorAt(float position) const {
    for (const auto& stop : m_stops)
        if (stop.first == position) return stop.second;
    return cocos2d::Color4F(0.0f, 0.0f, 0.0f, 1.0f);
}

void ZQAttributeGradient::collectKeys() {
    ZQAttribute::collectKeys();
    for (const char* key : {"pos", "color", "gradients"}) zqCollectKey(key);
}

void ZQAttributeGradient::packAttributes(ZQPackContext& context) {
    ZQAttribute::packAttributes(context);
    // An empty gradient writes no array, and on reading a missing array leaves the stops already
    // held.
    if (m_stops.empty()) return;
    msgpack_zone* zone = context.zone();
    msgpack_object array = zqpack::makeArray(zone, static_cast<uint32_t>(m_stops.size()));
    uint32_t i = 0;
    for (const auto& [position, color] : m_stops) {
        ZQPackContext stop(zone);
        stop.putFloat(zqkey::position(), position);
        const float rgba[4] = {color.r, color.g, color.b, color.a};
        stop.putFloats(zqkey::color(), rgba, 4);
        array.via.array.ptr[i++] = stop.toObject(zone);
    }
    context.putObject(zqkey::gradients(), array);
}

// Merges into the stops already held instead of clearing them: with a stop at 0, reading stops at
// 0 and 1 gives two. A repeated position recolours its stop, and an entry without a colour leaves
// the stop's colour as it was.
void ZQAttributeGradient::unpackAttributes(ZQPackContext& context) {
    ZQAttribute::unpackAttributes(context);
    const msgpack_object* gradients = context.find(zqkey::gradients());
    if (!gradients) return;
    const msgpack_object_array& array = zqpack::asArray(*gradients);
    m_stops.reserve(m_stops.size() + array.size);
    for (uint32_t i = 0; i < array.size; ++i) {
        ZQPackContext stop;
        stop.readMap(array.ptr[i]);
        const auto found = stop.findAll<2>({&zqkey::position(), &zqkey::color()});
        const float position = found[0] ? zqpack::asFloat(*found[0]) : 0.0f;
        cocos2d::Color4F& color = stopAt(position + 0.0f);  // -0 and +0 are one stop
        float rgba[4];
        if (found[1]) {
            zqpack::readFloats(*found[1], rgba, 4);
            color = cocos2d::Color4F(rgba[0], rgba[1], rgba[2], rgba[3]);
        }
    }
}
