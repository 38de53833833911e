/*
 * Holds the settings of an event observer together with the port it follows, and works out which
 * play counts call for a review. The port is created with a new model, derived from the source's
 * port in a copy, and renamed whenever attributes are unpacked.
 */
#include "schema/ZQModelObjectEventObserver.h"

#include "model/ZQAttribute.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeUInt.h"
#include "schema/ZQModelPort.h"
#include "common/ZQTruncateToInt.h"

namespace {

const cocos2d::Size kObserverContentSize(60.0f, 60.0f);

}  // namespace

const ZQAttributeTable& ZQBaseModelObjectEventObserver::attributeTable() {
    using C = ZQBaseModelObjectEventObserver;
    static const ZQAttributeTable table = {
        zqattr::option("Event Type").bind(&C::m_eventType),
        zqattr::real("Limit Number", 1000.0f),
        zqattr::real("Plays Before Redirect", 1.0f).bind(&C::m_playsBeforeRedirect),
        zqattr::uinteger("Time", 1000).bind(&C::m_time),
        zqattr::option("Function").bind(&C::m_function),
        zqattr::boolean("Pause Current World", true),
    };
    return table;
}

ZQBaseModelObjectEventObserver::ZQBaseModelObjectEventObserver(const std::string& name) : ZQModelObject(name) {
    declareAttributes(this, attributeTable());
    m_port = zqport::create(this, name);
}

// The port is made after the base part has been copied, and from the source's port rather than
// through the attribute table.
ZQBaseModelObjectEventObserver::ZQBaseModelObjectEventObserver(const ZQBaseModelObjectEventObserver& source)
    : ZQModelObject(source), m_port(zqport::inCopy(*this, source, source.m_port)) {
    bindAttributes(this, attributeTable());
}

const std::string& ZQBaseModelObjectEventObserver::eventType() const { return m_eventType->value(); }
const std::string& ZQBaseModelObjectEventObserver::function() const { return m_function->value(); }
unsigned ZQBaseModelObjectEventObserver::time() const { return m_time->value(); }

bool ZQBaseModelObjectEventObserver::requestsReviewAt(int playCount) const {
    // The fraction is dropped: 3.7 becomes 3, so play counts 3, 6 and 9 ask and 4 does not.
    // Comparing the sizes keeps out a count of 0, whose remainder is also 0.
    const int plays = zqTruncateToInt(m_playsBeforeRedirect->value());
    return plays >= 1 && playCount >= plays && playCount % plays == 0;
}

cocos2d::Size ZQBaseModelObjectEventObserver::contentSize(float /*time*/) const { return kObserverContentSize; }

void ZQBaseModelObjectEventObserver::unpackAttributes(ZQPackContext& context) {
    // Must come first, since the port takes the name that this call reads.
    ZQModelObject::unpackAttributes(context);
    zqport::nameAfterModel(*this, m_port);
}
