// Whole games loaded through the controller: the same graph from every form, the preload
// set, the order of the step loader in both modes, progress, and what a load leaves.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

#include "model/ZQAttributeUInt.h"
#include "model/ZQLoadingTestBase.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelObjectLoadingBar.h"
#include "schema/ZQModelSdk.h"
#include "schema/ZQModelSound.h"

namespace {

namespace fs = std::filesystem;

const std::string kArchiveLine = "[ZQModelController] load data(";

// The names of the files the loader read, in order, from its log lines.
std::vector<std::string> filesRead(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        if (line.rfind(kArchiveLine, 0) != 0) continue;
        const std::string path = line.substr(line.find(": ") + 2);
        names.push_back(path.substr(path.rfind('/') + 1));
    }
    return names;
}

// Adds a check of object identity to what the base class offers for building, starting and
// stepping a game. Comparing descriptions alone would not notice a child or link that leads to a
// second object with the same id.
class ZQGameLoadingTest : public ZQLoadingTestBase {
protected:
    // Every registered child, link partner and reference is the registered model of its id.
    void expectResolvedToRegisteredModels() {
        for (int id : builtIds) {
            auto model = controller()->getModel(id);
            ASSERT_NE(model, nullptr) << id;
            for (const auto& child : model->children()) EXPECT_EQ(controller()->getModel(child->id()), child);
            for (ZQBaseAttribute* attribute : model->ownAttributes()) {
                // An attribute may refer to no model, and then there is nothing to check.
                // Otherwise the pointers are compared, not just the ids.
                if (auto target = attribute->referencedModel()) {
                    EXPECT_EQ(controller()->getModel(target->id()), target);
                }
                for (ZQBaseAttribute* partner : attribute->links())
                    EXPECT_EQ(controller()->getModel(partner->model()->id()).get(), partner->model());
            }
        }
    }
};

// The same sample game is written in six ways and must come out equal each time. Each case pairs
// the form the loader is told to expect with the function that puts the files where that form is
// read from: loose files in data, a package at data/data.pkg.
TEST_F(ZQGameLoadingTest, EveryFormLoadsTheSameModelsChildrenLinksAndReferences) {
    struct FormCase {
        const char* name;
        Form form;
        std::function<void(ZQLoadingTestBase&, const ZQGameWriter::Files&)> write;
    };
    const FormCase cases[] = {
        {"loose files", Form::kLoose, [](auto&, const auto& files) { ZQGameWriter::writeLoose(files, "data"); }},
        {"our writer, PKWARE", Form::kPackage,
         [](auto&, const auto& files) {
             ZQGameWriter::writePackage(files, fs::absolute("data/data.pkg"), ZQZipEncryption::Pkware);
         }},
        {"our writer, AES", Form::kPackage,
         [](auto&, const auto& files) {
             ZQGameWriter::writePackage(files, fs::absolute("data/data.pkg"), ZQZipEncryption::Aes256);
         }},
        {"zip -P", Form::kPackage,
         [](auto&, const auto& files) {
             ZQGameWriter::writePackageWithInfoZip(files, fs::absolute("staging"), fs::absolute("data/data.pkg"), false);
         }},
        {"zip -P -fz", Form::kPackage,
         [](auto&, const auto& files) {
             ZQGameWriter::writePackageWithInfoZip(files, fs::absolute("staging"), fs::absolute("data/data.pkg"), true);
         }},
        {"7z -mem=AES256", Form::kPackage,
         [](auto&, const auto& files) {
             ZQGameWriter::writePackageWith7Zip(files, fs::absolute("staging"), fs::absolute("data/data.pkg"));
         }},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are removed so that no file of the previous case can be loaded in place of
        // one that this case failed to write.
        fs::remove_all("data");
        fs::remove_all("staging");
        controller()->clear();
        const ZQGameWriter::Files files = buildGame();
        c.write(*this, files);

        EXPECT_EQ(loadGame(c.form), ZQLoadStepResult::kFinished);
        EXPECT_EQ(controller()->errorText(), "");
        EXPECT_EQ(controller()->loadingProgress(), 100);
        // The description covers only the ids that were built. The count is needed beside it to
        // rule out additional models.
        EXPECT_EQ(controller()->modelCount(), builtIds.size());
        EXPECT_EQ(zqtest::describeRegistered(builtIds), built);
        expectResolvedToRegisteredModels();

        auto settings = ZQModelGeneralSettings::getInstance();
        EXPECT_EQ(controller()->modelsOfType<ZQModelGeneralSettings>(), std::vector{settings});
        EXPECT_EQ(settings->applicationName(), "Sample Game");
        ASSERT_NE(settings->findSdk("Android", "ads", "beta"), nullptr);
        EXPECT_TRUE(settings->findSdk("Android", "ads", "beta")->supportsFormat("Rewarded Video"));
        EXPECT_EQ(settings->platformSpecificValue("iOS", "adNetworkOrder"), "alpha,beta");
    }
}

TEST_F(ZQGameLoadingTest, StartUpReadsTheKeyTableAndOnlyThePreloadSet) {
    const ZQGameWriter::Files files = buildGame(/*fixtures=*/9, /*sounds=*/5, /*modelsPerFile=*/4);
    ZQGameWriter::writeLoose(files, "data");
    ZQGameWriter::writePackage(files, folder("data/data.pkg"), ZQZipEncryption::Pkware);
    // The package form runs last because the list of files checked after the loop is the one of
    // package mode.
    for (Form form : {Form::kLoose, Form::kPackage}) {
        SCOPED_TRACE(form == Form::kLoose ? "loose" : "package");
        ASSERT_TRUE(startUp(form)) << controller()->errorText();

        // The general settings read with the full key table, and the first sound file; no
        // fixtures, and no connections but the start screen's (the SDKs are not children yet).
        auto settings = ZQModelGeneralSettings::getInstance();
        EXPECT_EQ(settings->applicationName(), "Sample Game");
        EXPECT_TRUE(settings->children().empty());
        // Five sounds at four per file make two files, with four in the first and one in the
        // second. Seeing exactly four shows that only file 0 was read.
        EXPECT_EQ(controller()->modelsOfType<ZQModelSound>().size(), 4u);
        EXPECT_EQ(controller()->modelsOfType<ZQModelFont>().size(), 1u);
        EXPECT_EQ(controller()->modelsOfType<ZQModelObjectLoadingBar>().size(), 1u);
        EXPECT_TRUE(controller()->modelsOfType<ZQFixtureModel>().empty());
        EXPECT_EQ(controller()->modelCount(), 1u + 4u + 1u + 1u) << "the settings, four sounds, font, loading bar";
        // The preload does not count as progress, which still stands at 0 when the steps begin.
        EXPECT_EQ(controller()->loadingProgress(), 0);
    }
    // Package mode tries every file of the preload set by name, the general settings twice.
    const std::vector<std::string> expected = {
        "ZQModelGeneralSettings.0.attributes.pack", "ZQModelGeneralSettings.0.attributes.pack",
        "ZQModelFont.0.attributes.pack",           "ZQModelScreenStart.0.attributes.pack",
        "ZQModelObjectLabel.0.attributes.pack",    "ZQModelSound.0.attributes.pack",
        "ZQModelObjectLoadingBar.0.attributes.pack", "ZQModelScreenStart.0.connections.pack"};
    EXPECT_EQ(filesRead(logLines), expected);
}

TEST_F(ZQGameLoadingTest, LooseStepsReadAClassUpToItsFirstMissingFileNumber) {
    // Five sounds at two per file fill the files 0, 1 and 2. With the attributes of file 1
    // removed, that pass ends after file 0 and leaves two sounds, while the three connections
    // files are still complete.
    const ZQGameWriter::Files files = buildGame(/*fixtures=*/6, /*sounds=*/5, /*modelsPerFile=*/2);
    ZQGameWriter::writeLoose(files, "data");
    fs::remove("data/ZQModelSound.1.attributes.pack");

    startUp(Form::kLoose);
    // The start-up has already read the first sound file. Without clearing the models and the log,
    // that file would be counted twice below.
    controller()->clear();
    logLines.clear();
    EXPECT_EQ(runSteps(Form::kLoose), ZQLoadStepResult::kFinished);
    const auto read = filesRead(logLines);
    EXPECT_EQ(read.front(), "ZQModelGeneralSettings.0.attributes.pack");
    EXPECT_EQ(std::count(read.begin(), read.end(), "ZQModelSound.0.attributes.pack"), 1);
    EXPECT_EQ(std::count(read.begin(), read.end(), "ZQModelSound.2.attributes.pack"), 0) << "behind the gap";
    EXPECT_EQ(std::count(read.begin(), read.end(), "ZQModelSound.2.connections.pack"), 1) << "no gap there";
    EXPECT_EQ(controller()->modelsOfType<ZQModelSound>().size(), 2u);
    // Every attributes file comes before every connections file, each pass starting with
    // the general settings.
    const auto firstConnections = std::find_if(read.begin(), read.end(), [](const std::string& name) {
        return name.find(".connections.") != std::string::npos;
    });
    ASSERT_NE(firstConnections, read.end());
    EXPECT_EQ(*firstConnections, "ZQModelGeneralSettings.0.connections.pack");
    // Looking from the first connections file to the end is enough: if no attributes file follows
    // it, they all came before.
    EXPECT_TRUE(std::none_of(firstConnections, read.end(), [](const std::string& name) {
        return name.find(".attributes.") != std::string::npos;
    }));
}

TEST_F(ZQGameLoadingTest, PackageStepsFollowTheEntryOrderWithTheGeneralSettingsFirst) {
    ZQGameWriter::Files files = buildGame(/*fixtures=*/6, /*sounds=*/3, /*modelsPerFile=*/2);
    // The general settings' files last in the package, an unrelated entry in between.
    std::stable_partition(files.begin(), files.end(),
                          [](const auto& file) { return file.name.rfind("ZQModelGeneralSettings", 0) != 0; });
    // The name contains neither of the two markers, so the expected list leaves it out, and the
    // loader must pass over the entry without logging a read.
    files.insert(files.begin() + 2, {"readme.txt", {'h', 'i'}});
    ZQGameWriter::writePackage(files, folder("data/data.pkg"), ZQZipEncryption::Aes256, {"data/", "images/"});

    startUp(Form::kPackage);
    controller()->clear();
    logLines.clear();
    ASSERT_EQ(runSteps(Form::kPackage), ZQLoadStepResult::kFinished);

    std::vector<std::string> expected;
    // Each pass is expected to begin with the general settings, although their entries stand last,
    // and then to follow the order of the package. The file already put in front is skipped so
    // that it is not expected twice.
    for (const char* marker : {".attributes.", ".connections."}) {
        const std::string first = std::string("ZQModelGeneralSettings.0") + marker + "pack";
        expected.push_back(first);
        for (const auto& file : files)
            if (file.name.find(marker) != std::string::npos && file.name != first) expected.push_back(file.name);
    }
    EXPECT_EQ(filesRead(logLines), expected);
    EXPECT_EQ(zqtest::describeRegistered(builtIds), built);
}

TEST_F(ZQGameLoadingTest, ProgressClimbsFromZeroToOneHundredInBothModes) {
    // More package entries per pass than there are registered classes.
    const ZQGameWriter::Files files = buildGame(/*fixtures=*/300, /*sounds=*/3, /*modelsPerFile=*/2);
    ZQGameWriter::writeLoose(files, "data");
    ZQGameWriter::writePackage(files, folder("data/data.pkg"), ZQZipEncryption::Pkware);
    for (Form form : {Form::kLoose, Form::kPackage}) {
        SCOPED_TRACE(form == Form::kLoose ? "loose" : "package");
        std::vector<int> progress;
        ASSERT_EQ(loadGame(form, &progress), ZQLoadStepResult::kFinished);
        // Equal neighbours count as sorted, so progress may stand still between two steps but must
        // not fall back.
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_GE(progress.front(), 0);
        EXPECT_EQ(progress.back(), 100);
        EXPECT_TRUE(std::count(progress.begin(), progress.end(), 50)) << "the connections pass starts at 50";
        // A value strictly between 0 and 50 shows that the attributes pass moves in steps and does
        // not jump straight to its end.
        EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](int p) { return p > 0 && p < 50; }));
    }
}

// The package is loaded on a second thread while this one keeps asking for the progress. Apart
// from the done flag, the progress is the only thing both threads touch during the load, and the
// models are looked at after the join.
TEST_F(ZQGameLoadingTest, StepsRunOnALoaderThreadWhileTheMainThreadReadsProgress) {
    ZQGameWriter::writePackage(buildGame(/*fixtures=*/120), folder("data/data.pkg"), ZQZipEncryption::Pkware);
    ASSERT_TRUE(startUp(Form::kPackage));
    controller()->clear();

    std::atomic<bool> done{false};
    // Not atomic, because the loader writes it before it ends and this thread reads it only after
    // join, which orders the two.
    ZQLoadStepResult result = ZQLoadStepResult::kContinue;
    std::thread loader([&] {
        result = runSteps(Form::kPackage);
        done.store(true, std::memory_order_release);
    });
    // This may stay empty if the loader finishes before the first look. The check for sorted
    // values holds then too.
    std::vector<int> seen;
    while (!done.load(std::memory_order_acquire)) seen.push_back(controller()->loadingProgress());
    loader.join();

    EXPECT_EQ(result, ZQLoadStepResult::kFinished);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(controller()->loadingProgress(), 100);
    EXPECT_EQ(zqtest::describeRegistered(builtIds), built);
}

TEST_F(ZQGameLoadingTest, AStepAfterTheEndKeepsTheDataUntilLoadingIsStartedAgain) {
    ZQGameWriter::writeLoose(buildGame(), "data");
    ASSERT_EQ(loadGame(Form::kLoose), ZQLoadStepResult::kFinished);
    auto settings = ZQModelGeneralSettings::getInstance();

    // One more step reports the end again and changes nothing. Had it begun a new load, the
    // general settings would have been replaced by another instance and the comparison below would
    // fail.
    EXPECT_EQ(step(Form::kLoose), ZQLoadStepResult::kFinished);
    EXPECT_EQ(ZQModelGeneralSettings::getInstance(), settings);
    EXPECT_EQ(zqtest::describeRegistered(builtIds), built);

    // A new load is started explicitly by clearing the controller.
    controller()->clear();
    EXPECT_EQ(controller()->modelCount(), 0u);
    EXPECT_EQ(runSteps(Form::kLoose), ZQLoadStepResult::kFinished);
    EXPECT_EQ(zqtest::describeRegistered(builtIds), built);
}

TEST_F(ZQGameLoadingTest, ModelsMadeAfterLoadingTakeIdsAboveEveryLoadedIdWhateverLastIdSays) {
    // The writer is used directly because "Last ID" has to be changed between making the models
    // and building the files.
    ZQGameWriter writer(4);
    zqtest::buildSampleGame(writer, 12, 2);
    int highest = 0;
    // The highest id is taken from the models themselves, so the test does not depend on how the
    // sample game numbers them.
    for (const auto& model : writer.models()) highest = std::max(highest, model->id());
    static_cast<ZQAttributeUInt*>(ZQModelGeneralSettings::getInstance()->attribute("Last ID"))->setValue(3, true);
    ZQGameWriter::writeLoose(writer.build(), "data");

    ASSERT_EQ(loadGame(Form::kLoose), ZQLoadStepResult::kFinished);
    // The saved value is loaded as it stands and not corrected. The id of the new model must
    // therefore come from the ids seen while loading.
    EXPECT_EQ(ZQModelGeneralSettings::getInstance()->lastId(), 3u);
    auto made = ZQFixtureModel::create();
    EXPECT_GT(made->id(), highest);
}

TEST_F(ZQGameLoadingTest, TheRegistryHoldsEveryGameClassOnce) {
    // The fixture class belongs to the tests, so it is taken out before the game classes are
    // counted and put back at the end.
    ZQFixtureModel::unregisterClass();
    const auto& creators = controller()->creators();
    EXPECT_EQ(creators.size(), 135u);
    EXPECT_EQ(creators.count("ZQModelGeneralSettings"), 1u);
    EXPECT_EQ(creators.count("ZQModelComponentKeyframeAnimation"), 1u);
    // Creating the general settings by name gives the shared instance instead of a new object,
    // which is how a loaded map and getInstance come to mean the same model.
    EXPECT_EQ(controller()->createModel("ZQModelGeneralSettings"), ZQModelGeneralSettings::getInstance());
    auto sdk = controller()->createModel("ZQModelSdk");
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(sdk->name(), "");
    // Shows that the created object is owned by the returned pointer and can hand out further
    // owners of itself.
    EXPECT_EQ(sdk->sharedFromThis(), sdk);
    ZQFixtureModel::registerClass();
}

}  // namespace
