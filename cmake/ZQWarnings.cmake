# Warnings for the project's own targets. CI turns them into errors with ZQ_WERROR.
function(zq_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wformat=2 -Wformat-security
    -Wnon-virtual-dtor -Wno-unused-parameter)
  # Clang's -Wall also warns of a method that hides a base's overload of the same name,
  # which GCC's does not; the clang build (fuzz targets) keeps to GCC's set.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wno-overloaded-virtual)
  endif()
  if(ZQ_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
