# The game package reader, the key table file and the package password: the data model's
# access to a game's packed files. Included from model/CMakeLists.txt.
include_guard(GLOBAL)

pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET GLOBAL libzip)
find_package(OpenSSL REQUIRED)

add_library(zq_package STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ZQArchiveReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQKeyList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQPackagePassword.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQZipAdapter.cpp)
target_include_directories(zq_package PUBLIC ${PROJECT_SOURCE_DIR} PRIVATE ${ZQ_GENERATED_DIR})
# libzip reads zip64, traditional PKWARE and WinZip AES; OpenSSL checks the AES
# authentication code that libzip 1.7 leaves unchecked on compressed entries.
target_link_libraries(zq_package PRIVATE zq_engine PkgConfig::LIBZIP OpenSSL::Crypto ZLIB::ZLIB)
zq_target_warnings(zq_package)
