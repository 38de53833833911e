# Loading a game into the model controller: the loader state, the data file reader and the
# controller's loading operations, over the package reader and the engine's file access.
# Included from model/CMakeLists.txt.
include_guard(GLOBAL)

target_sources(zq_model PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ZQDataFileReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQKeyTableCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQModelControllerLoading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQModelLoaderState.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
target_link_libraries(zq_model PUBLIC zq_package zq_engine)
