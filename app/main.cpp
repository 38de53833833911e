#include <iostream>
#include <optional>

#include "app/ZQCommandLine.h"
#include "app/ZQPlayerMain.h"

int main(int argc, char** argv) {
    if (std::optional<int> status = zqAnswerCommandLine(zqParseCommandLine(argc, argv), std::cout, std::cerr))
        return *status;
    ZQPlayerOptions options;
    options.endProcessAfterSave = true;
    return zqPlayerMain(options);
}
