#include "app/ZQPlayerMain.h"

int main() {
    ZQPlayerOptions options;
    options.endProcessAfterSave = true;
    return zqPlayerMain(options);
}
