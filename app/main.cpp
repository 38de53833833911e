#include <iostream>
#include <optional>

#include "app/ZQCommandLine.h"
#include "app/ZQPlayerMain.h"
#include "platform/ZQHeapPolicy.h"
#include "platform/ZQTermination.h"

int main(int argc, char** argv) {
    zqKeepLargeBlocksOutOfTheHeap();
    if (std::optional<int> status = zqAnswerCommandLine(zqParseCommandLine(argc, argv), std::cout, std::cerr))
        return *status;
    // Before the window opens: a termination signal then closes the window as its close
    // button does, and the progress is saved.
    zqInstallTerminationHandler();
    ZQPlayerOptions options;
    options.endProcessAfterSave = true;
    return zqPlayerMain(options);
}
