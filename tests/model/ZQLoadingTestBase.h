#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ZQLog.h"
#include "model/ZQModelController.h"
#include "model/ZQPackKeys.h"
#include "model/ZQPackagePassword.h"
#include "tests/engine/TempFolder.h"
#include "tests/support/ZQFixtureModel.h"
#include "tests/support/ZQGameWriter.h"
#include "tests/support/ZQModelGraph.h"
#include "tests/support/ZQSampleGame.h"

// Loading tests run in a fresh working folder (the player reads "data/..." relative to
// it), with the fixture model class registered, an empty key dictionary as at start-up,
// and the debug log captured.
class ZQLoadingTestBase : public ::testing::Test {
protected:
    enum class Form { kLoose, kPackage };

    void SetUp() override {
        m_previousFolder = std::filesystem::current_path();
        ASSERT_FALSE(m_temp.path().empty());
        m_folder = m_temp.path();
        std::filesystem::current_path(m_folder);
        controller()->clear();
        controller()->setArchiveMode(false);
        controller()->closeArchive();
        ZQPackKeys::getInstance().install({});
        ZQFixtureModel::registerClass();
        zqSetLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        zqSetLogSink(nullptr);
        controller()->closeArchive();
        controller()->setArchiveMode(false);
        controller()->clear();
        ZQFixtureModel::unregisterClass();
        std::filesystem::current_path(m_previousFolder);
    }

    ZQModelController* controller() const { return ZQModelController::getInstance(); }
    std::string folder(const std::string& name) const { return (m_folder / name).string(); }

    // The sample game's files, with its graph described as built.
    ZQGameWriter::Files buildGame(int fixtures = 24, int sounds = 5, int modelsPerFile = 4) {
        ZQGameWriter writer(modelsPerFile);
        zqtest::buildSampleGame(writer, fixtures, sounds);
        ZQGameWriter::Files files = writer.build();
        built = zqtest::describeGraph(writer.models());
        builtIds = zqtest::idsOf(writer.models());
        m_builtModels = writer.models();
        return files;
    }

    void writeForm(const ZQGameWriter::Files& files, Form form) {
        if (form == Form::kLoose) ZQGameWriter::writeLoose(files, "data");
        else ZQGameWriter::writePackage(files, folder("data/data.pkg"), ZQZipEncryption::Pkware);
    }

    // Start-up as the player does it: a fresh controller and key dictionary, the preload.
    bool startUp(Form form) {
        ZQPackKeys::getInstance().install({});
        controller()->clear();
        controller()->setArchiveMode(form == Form::kPackage);
        logLines.clear();
        return controller()->readFileArchive("data/data.pkg", packageKey());
    }

    // One step of the loader thread.
    ZQLoadStepResult step(Form form) {
        return form == Form::kPackage ? controller()->loadArchiveStep(packageKey()) : controller()->loadFilesStep();
    }

    // Start-up, then the loader thread's steps after the controller is cleared, until a
    // step ends the load. Never more than a bound of steps.
    ZQLoadStepResult loadGame(Form form, std::vector<int>* progress = nullptr) {
        startUp(form);
        controller()->clear();
        return runSteps(form, progress);
    }
    ZQLoadStepResult runSteps(Form form, std::vector<int>* progress = nullptr) {
        ZQLoadStepResult result = ZQLoadStepResult::kContinue;
        for (int steps = 0; result == ZQLoadStepResult::kContinue && steps < 10000; ++steps) {
            result = step(form);
            if (progress) progress->push_back(controller()->loadingProgress());
        }
        return result;
    }

    bool logged(const std::string& line) const {
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }
    bool loggedContaining(const std::string& text) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    zqtest::ZQModelGraph built;
    std::vector<int> builtIds;
    std::vector<std::string> logLines;

private:
    std::filesystem::path m_previousFolder;
    zqtest::TempFolder m_temp;
    std::filesystem::path m_folder;
    std::vector<std::shared_ptr<ZQModel>> m_builtModels;
};
