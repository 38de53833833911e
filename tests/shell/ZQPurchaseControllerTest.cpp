// The desktop purchase bridge: every purchase completes at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ZQPurchaseController.h"

namespace {

// A listener that writes down, with its name, each product it is told was bought.
class Buyer : public cocos2d::Ref {
public:
    Buyer(std::string name, std::vector<std::string>* events) : m_name(std::move(name)), m_events(events) {}
    void bought(const std::string& productId) { m_events->push_back(m_name + " bought " + productId); }

private:
    std::string m_name;
    std::vector<std::string>* m_events;
};

const auto kBought = static_cast<ZQPurchaseController::PurchaseHandler>(&Buyer::bought);

TEST(ZQPurchaseControllerTest, TellsTheListenerSetAtEachPurchaseThenRunsTheCompletion) {
    ZQPurchaseController* purchases = ZQPurchaseController::getInstance();
    std::vector<std::string> events;

    // Without a listener the completion still runs.
    purchases->setListener(nullptr, nullptr);
    purchases->purchase("coins", [&events] { events.push_back("completed coins"); });
    EXPECT_EQ(events, std::vector<std::string>{"completed coins"});

    events.clear();
    auto* first = new Buyer("first", &events);
    auto* second = new Buyer("second", &events);
    purchases->setListener(first, kBought);
    purchases->purchase("kPurchaseRemoveAds", [&events] { events.push_back("completed remove ads"); });
    purchases->setListener(second, kBought);
    purchases->purchase("gems", {});
    EXPECT_EQ(events, (std::vector<std::string>{"first bought kPurchaseRemoveAds", "completed remove ads",
                                                "second bought gems"}));
    purchases->setListener(nullptr, nullptr);
    first->release();
    second->release();
}

}  // namespace
