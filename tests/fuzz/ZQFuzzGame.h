#pragma once

#include "tests/support/ZQGameWriter.h"

// The small sample game the loading fuzz targets start from: its files, made once per
// process, with its key table installed and the fixture model class registered. The debug
// log is silenced, since the targets load damaged data by the million.
const ZQGameWriter::Files& zqFuzzGame();
