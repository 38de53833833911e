#include "tests/fuzz/ZQFuzzGame.h"

#include <memory>
#include <string>

#include "common/ZQLog.h"
#include "schema/ZQSchemaClasses.h"
#include "tests/support/ZQFixtureModel.h"
#include "tests/support/ZQSampleGame.h"

const ZQGameWriter::Files& zqFuzzGame() {
    static const ZQGameWriter::Files files = [] {
        zqSetLogSink([](const std::string&) {});
        zqInstallSchemaClasses();
        ZQFixtureModel::registerClass();
        // The writer keeps the models made in code alive for the whole run.
        static ZQGameWriter writer(4);
        zqtest::buildSampleGame(writer, 12, 3);
        return writer.build();
    }();
    return files;
}
