// The main of the test programs over game data: the game-data classes are installed into
// the model layer before any test runs, as the player does at start.
#include <gmock/gmock.h>

#include "schema/ZQSchemaClasses.h"

int main(int argc, char** argv) {
    zqInstallSchemaClasses();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
