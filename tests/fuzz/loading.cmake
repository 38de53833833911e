# The loading fuzz targets (an attributes file, a connections file) and the sample game
# they and their seeds start from. Included from tests/fuzz/CMakeLists.txt.
add_library(zq_fuzz_game STATIC
  ZQFuzzGame.cpp
  ZQGameFolderInput.cpp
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

# The engine and store targets share a folder in memory and a headless engine.
add_library(zq_fuzz_resources STATIC ZQFuzzResources.cpp)
target_include_directories(zq_fuzz_resources PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zq_fuzz_resources PUBLIC zq_engine)
zq_target_warnings(zq_fuzz_resources)

zq_add_fuzzer(fuzz_game_folder SOURCES ZQGameFolderFuzzer.cpp LIBS zq_model zq_schema zq_fuzz_game zq_fuzz_resources)
zq_add_fuzzer(fuzz_atlas SOURCES ZQAtlasFuzzer.cpp LIBS zq_engine zq_fuzz_resources)
zq_add_fuzzer(fuzz_font SOURCES ZQFontFuzzer.cpp LIBS zq_engine zq_fuzz_resources)
zq_add_fuzzer(fuzz_icon SOURCES ZQIconFuzzer.cpp LIBS zq_platform_window)
zq_add_fuzzer(fuzz_image SOURCES ZQImageFuzzer.cpp LIBS zq_engine)
zq_add_fuzzer(fuzz_store SOURCES ZQStoreFuzzer.cpp LIBS zq_services zq_engine zq_fuzz_resources)
