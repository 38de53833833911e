#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObject.h"

class ZQAttribute;
class ZQAttributeFloat;
class ZQAttributeStringList;
class ZQAttributeUInt;

// An invisible object that waits for a game event ("Event Type": "kGameOver",
// "kLastScene", "kSecondPlay", "kRequestReview", a score against "Limit Number", or
// "kTimeout" after "Time" milliseconds) and then follows its port, which is named after
// the model like a button's. "Function" "kStartCheckpointEvent" starts that navigation at
// the checkpoint.
class ZQBaseModelObjectEventObserver : public ZQModelObject {
public:
    explicit ZQBaseModelObjectEventObserver(const std::string& name);
    ZQBaseModelObjectEventObserver(const ZQBaseModelObjectEventObserver& source);

    const std::string& eventType() const;
    const std::string& function() const;
    unsigned time() const;
    ZQAttribute* port() const { return m_port; }

    // Whether a review is to be asked for after `playCount` plays ("kRequestReview"): the
    // count is a whole multiple of "Plays Before Redirect" (whole part) and at least it.
    // A value below 1 never asks, rather than dividing by zero.
    bool requestsReviewAt(int playCount) const;

    cocos2d::Size contentSize(float time) const override;
    // Reading the attributes also gives the port the model's name.
    void unpackAttributes(ZQPackContext& context) override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeStringList* m_eventType = nullptr;
    ZQAttributeFloat* m_playsBeforeRedirect = nullptr;
    ZQAttributeUInt* m_time = nullptr;
    ZQAttributeStringList* m_function = nullptr;
    ZQAttribute* m_port = nullptr;
};

class ZQModelObjectEventObserver : public ZQBaseModelObjectEventObserver {
    ZQ_MODEL_IDENTITY(ZQModelObjectEventObserver, ZQBaseModelObjectEventObserver)

public:
    explicit ZQModelObjectEventObserver(const std::string& name) : ZQBaseModelObjectEventObserver(name) {}
    ZQModelObjectEventObserver(const ZQModelObjectEventObserver& source) = default;
    static std::shared_ptr<ZQModelObjectEventObserver> create(const std::string& name = "Event Observer") {
        return zqMakeModel<ZQModelObjectEventObserver>(name);
    }
};
