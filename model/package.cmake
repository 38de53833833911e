# The game package reader, the key table file and the package password: the data model's
# access to a game's packed files. Included from model/CMakeLists.txt.
include_guard(GLOBAL)

pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET GLOBAL libzip)
find_package(OpenSSL REQUIRED)

# libzip reads zip64, traditional PKWARE and WinZip AES; OpenSSL checks the AES
# authentication code that libzip 1.7 leaves unchecked on compressed entries. Neither is
# linked: the reader loads them by soname when a package is first opened (ZQZipLibrary.h),
# so only their headers are needed here. The sonames are read from the libraries a link
# would have used, and kept for the tests that look for the loaded libraries.
function(zq_soname_of library out)
  execute_process(COMMAND "${CMAKE_READELF}" -d "${library}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
  string(REGEX MATCH "Library soname: \\[([^]]+)\\]" found "${dynamic}")
  set(soname "${CMAKE_MATCH_1}")
  if(failed OR NOT soname)
    message(FATAL_ERROR "cannot read the soname of ${library}")
  endif()
  set(${out} "${soname}" CACHE INTERNAL "")
endfunction()
list(GET LIBZIP_LINK_LIBRARIES 0 zq_libzip_library)
zq_soname_of("${zq_libzip_library}" ZQ_LIBZIP_SONAME)
zq_soname_of("${OPENSSL_CRYPTO_LIBRARY}" ZQ_LIBCRYPTO_SONAME)

add_library(zq_package STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ZQArchiveReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQKeyList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQPackagePassword.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQZipAdapter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQZipLibrary.cpp)
target_include_directories(zq_package PUBLIC ${PROJECT_SOURCE_DIR} PRIVATE ${ZQ_GENERATED_DIR})
target_include_directories(zq_package SYSTEM PRIVATE ${LIBZIP_INCLUDE_DIRS} ${OPENSSL_INCLUDE_DIR})
target_compile_definitions(zq_package PRIVATE ZQ_LIBZIP_SONAME="${ZQ_LIBZIP_SONAME}"
                                              ZQ_LIBCRYPTO_SONAME="${ZQ_LIBCRYPTO_SONAME}")
target_link_libraries(zq_package PRIVATE zq_engine ZLIB::ZLIB ${CMAKE_DL_LIBS})
zq_target_warnings(zq_package)
