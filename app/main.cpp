#include <iostream>
#include <optional>

#include "app/ZQCommandLine.h"
#include "app/ZQPlayerMain.h"
#include "platform/ZQHeapPolicy.h"

int main(int argc, char** argv) {
    zqKeepLargeBlocksOutOfTheHeap();
    if (std::optional<int> status = zqAnswerCommandLine(zqParseCommandLine(argc, argv), std::cout, std::cerr))
        return *status;
    ZQPlayerOptions options;
    options.endProcessAfterSave = true;
    return zqPlayerMain(options);
}
