#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/ZQModelRegistry.h"
#include "model/ZQModelTestBase.h"

namespace {

class ZQModelRegistryTest : public ZQModelTestBase {};

// Room taken ahead of the models changes where they are kept, never what is found: ids
// within the room, beyond it, far beyond it and below zero, registered before and after
// the hint, each found, kept against a second model and erased alone. The hints include
// one far beyond what any game holds, as data may say.
TEST_F(ZQModelRegistryTest, ExpectedIdsChangeNothingThatIsFound) {
    const size_t hints[] = {0, 1, 5000, size_t{1} << 40};
    const int ids[] = {7, -3, 4999, 5000, 70000, 2000000000, 1};
    for (size_t hint : hints) {
        SCOPED_TRACE(hint);
        ZQModelRegistry registry;
        std::vector<std::shared_ptr<ZQModel>> models;
        for (size_t i = 0; i < std::size(ids); ++i) {
            // Half the models come before the hint, half after.
            if (i == std::size(ids) / 2) registry.expectIds(hint);
            models.push_back(ZQTestModel::create("Model"));
            EXPECT_TRUE(registry.insert(ids[i], models.back())) << ids[i];
        }
        EXPECT_EQ(registry.size(), std::size(ids));
        for (size_t i = 0; i < std::size(ids); ++i) {
            const std::shared_ptr<ZQModel>* found = registry.find(ids[i]);
            ASSERT_NE(found, nullptr) << ids[i];
            EXPECT_EQ(*found, models[i]) << ids[i];
            EXPECT_FALSE(registry.insert(ids[i], ZQTestModel::create("Twin"))) << "a taken id: " << ids[i];
        }
        EXPECT_EQ(registry.find(4998), nullptr);
        EXPECT_EQ(registry.find(-4), nullptr);
        for (size_t i = 0; i < std::size(ids); i += 2) registry.erase(ids[i]);
        for (size_t i = 0; i < std::size(ids); ++i)
            EXPECT_EQ(registry.contains(ids[i]), i % 2 == 1) << ids[i];
        EXPECT_EQ(registry.size(), std::size(ids) / 2);
    }
}

}  // namespace
