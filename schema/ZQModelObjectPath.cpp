/*
 * Holds a path's settings and its list of points, and moves both to and from packed data. The
 * settings live in attributes, reached through pointers the constructors fill from a static table.
 * The points are a plain vector outside that table, so copying, key collection, packing and
 * unpacking each handle them separately, after the base class has done its part.
 */
#include "schema/ZQModelObjectPath.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQPackContext.h"
#include "model/ZQPackValue.h"
#include "schema/ZQReadInteger.h"

namespace {

const cocos2d::Size kPathContentSize(30.0f, 30.0f);

}  // namespace

const ZQAttributeTable& ZQBaseModelObjectPath::attributeTable() {
    using C = ZQBaseModelObjectPath;
    // Only "Attraction Force" is given limits here; the radius and the speed have none in this
    // table.
    static const ZQAttributeTable table = {
        zqattr::real("Search Radius", 50.0f).bind(&C::m_searchRadius),
        zqattr::real("Speed", 50.0f).bind(&C::m_speed),
        zqattr::real("Attraction Force", 50.0f).limits(0.0, 100.0).bind(&C::m_attractionForce),
        zqattr::boolean("Keep Velocity", true).bind(&C::m_keepVelocity),
        zqattr::boolean("Image Direction").bind(&C::m_imageDirection),
        zqattr::option("Play Mode").bind(&C::m_playMode),
        zqattr::option("Affected Asset").bind(&C::m_affectedAsset),
        zqattr::option("Object Asset").bind(&C::m_objectAsset),
        zqattr::option("Image Transition").bind(&C::m_imageTransition),
    };
    return table;
}

ZQBaseModelObjectPath::ZQBaseModelObjectPath(const std::string& name) : ZQModelObjectAsset(name) {
    declareAttributes(this, attributeTable());
}

// The points are copied by value, so later edits to one path's points leave the other's alone.
ZQBaseModelObjectPath::ZQBaseModelObjectPath(const ZQBaseModelObjectPath& source)
    : ZQModelObjectAsset(source), m_points(source.m_points) {
    bindAttributes(this, attributeTable());
}

float ZQBaseModelObjectPath::searchRadius() const { return m_searchRadius->value(); }
float ZQBaseModelObjectPath::speed() const { return m_speed->value(); }
float ZQBaseModelObjectPath::attractionForce() const { return m_attractionForce->value(); }
bool ZQBaseModelObjectPath::keepVelocity() const { return m_keepVelocity->value(); }
bool ZQBaseModelObjectPath::imageDirection() const { return m_imageDirection->value(); }
const std::string& ZQBaseModelObjectPath::playMode() const { return m_playMode->value(); }
const std::string& ZQBaseModelObjectPath::affectedAsset() const { return m_affectedAsset->value(); }
const std::string& ZQBaseModelObjectPath::imageTransition() const { return m_imageTransition->value(); }
int ZQBaseModelObjectPath::objectAssetId() const { return zqReadInteger(m_objectAsset->value()); }

cocos2d::Size ZQBaseModelObjectPath::contentSize(float /*time*/) const { return kPathContentSize; }

// "points" is not in the attribute table, so its key is added by hand; it must stay the same text
// as in packAttributes and unpackAttributes.
void ZQBaseModelObjectPath::collectKeys() {
    ZQModelObjectAsset::collectKeys();
    zqCollectKey("points");
}

void ZQBaseModelObjectPath::packAttributes(ZQPackContext& context) {
    ZQModelObjectAsset::packAttributes(context);
    msgpack_zone* zone = context.zone();
    // The outer array is sized first and its slots are then filled by index. Points (1, 2) and (3,
    // 4) become [[1, 2], [3, 4]].
    msgpack_object array = zqpack::makeArray(zone, static_cast<uint32_t>(m_points.size()));
    for (size_t i = 0; i < m_points.size(); ++i) {
        const float xy[2] = {m_points[i].x, m_points[i].y};
        array.via.array.ptr[i] = zqpack::makeFloatArray(zone, xy, 2);
    }
    context.putObject("points", array);
}

void ZQBaseModelObjectPath::unpackAttributes(ZQPackContext& context) {
    ZQModelObjectAsset::unpackAttributes(context);
    const msgpack_object* value = context.find("points");
    // A missing key keeps the current points, whereas a stored empty array replaces them with
    // none.
    if (!value) return;
    const msgpack_object_array& array = zqpack::asArray(*value);
    // The points are gathered in a local vector and moved into m_points only after the last pair
    // has been read, so a type error halfway cannot leave a half-read path.
    std::vector<cocos2d::Vec2> points(array.size);
    for (uint32_t i = 0; i < array.size; ++i) {
        // The length of 2 passed here is what the reads of ptr[0] and ptr[1] below rely on.
        const msgpack_object_array& pair = zqpack::asArray(array.ptr[i], 2);
        points[i] = cocos2d::Vec2(zqpack::asFloat(pair.ptr[0]), zqpack::asFloat(pair.ptr[1]));
    }
    m_points = std::move(points);
}
