# Tests of loading a game: the general settings and SDK models, the loader state, the data
# file reader, and whole games loaded from loose files and packages, with the test-support
# game writer that makes them. Included from tests/model/CMakeLists.txt.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)

add_library(zq_loading_test_support STATIC
  ${PROJECT_SOURCE_DIR}/tests/support/ZQFixtureModel.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/ZQGameWriter.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/ZQModelGraph.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/ZQSampleGame.cpp)
target_include_directories(zq_loading_test_support PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zq_loading_test_support PUBLIC zq_test_support zq_package_test_support)
zq_target_warnings(zq_loading_test_support)

zq_add_test(loading_tests GAME_DATA
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ZQDataFileReaderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZQGameLoadingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZQLoadingFailureTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZQModelGeneralSettingsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZQModelLoaderStateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZQModelSdkTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZQSharedChildrenLoadingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZQLinkedModelsTest.cpp
  LIBS zq_loading_test_support)
