# Tests of the package reader, the key table file and the package password, with the
# test-support writers of packages and key tables (also used by the game writer and the
# fuzz seeds). Included from tests/model/CMakeLists.txt.
include_guard(GLOBAL)

# The package library, when model/CMakeLists.txt has not brought it in already.
include(${PROJECT_SOURCE_DIR}/model/package.cmake)

add_library(zq_package_test_support STATIC
  ${PROJECT_SOURCE_DIR}/tests/support/ZQKeyListWriter.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/ZQZipWriter.cpp)
target_include_directories(zq_package_test_support PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zq_package_test_support PUBLIC zq_package PRIVATE PkgConfig::LIBZIP)
zq_target_warnings(zq_package_test_support)

zq_add_test(package_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ZQArchiveReaderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZQKeyListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZQPackagePasswordTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZQZipLibraryTest.cpp
  LIBS zq_package zq_package_test_support ZLIB::ZLIB)
# The tests compare against the key-list table setting, and load the zip libraries by the
# sonames the reader uses.
target_include_directories(package_tests PRIVATE ${ZQ_GENERATED_DIR})
target_compile_definitions(package_tests PRIVATE ZQ_LIBZIP_SONAME="${ZQ_LIBZIP_SONAME}"
                                                 ZQ_LIBCRYPTO_SONAME="${ZQ_LIBCRYPTO_SONAME}")
