#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ZQLog.h"
#include "model/ZQModelController.h"
#include "support/ZQTestKeys.h"
#include "support/ZQTestModel.h"

// Every model test starts with an empty controller (ids from 1), the core key names
// installed, and the debug log captured.
class ZQModelTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        ZQModelController::getInstance()->clear();
        zqtest::installKeys(zqtest::coreKeyNames(extraKeys()));
        zqSetLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        zqSetLogSink(nullptr);
        ZQModelController::getInstance()->clear();
    }
    virtual std::set<std::string> extraKeys() const { return {}; }

    ZQModelController* controller() const { return ZQModelController::getInstance(); }

    std::vector<std::string> logLines;
};
