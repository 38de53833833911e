# The loading fuzz targets (an attributes file, a connections file) and the sample game
# they and their seeds start from. Included from tests/fuzz/CMakeLists.txt.
add_library(zq_fuzz_game STATIC
  ZQFuzzGame.cpp
  ZQLoadingFuzzSeeds.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/ZQFixtureModel.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/ZQGameWriter.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/ZQKeyListWriter.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/ZQSampleGame.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/ZQTestKeys.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/ZQZipWriter.cpp)
# The test-support sources include each other from the tests folder too.
target_include_directories(zq_fuzz_game PUBLIC ${PROJECT_SOURCE_DIR} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(zq_fuzz_game PUBLIC zq_schema PRIVATE PkgConfig::LIBZIP)
zq_target_warnings(zq_fuzz_game)

zq_add_fuzzer(fuzz_attributes SOURCES ZQAttributesFuzzer.cpp LIBS zq_model zq_schema zq_fuzz_game)
zq_add_fuzzer(fuzz_connections SOURCES ZQConnectionsFuzzer.cpp LIBS zq_model zq_schema zq_fuzz_game)
