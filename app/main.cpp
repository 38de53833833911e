#include "app/ZQPlayerMain.h"

int main() { return zqPlayerMain(ZQPlayerOptions{}); }
