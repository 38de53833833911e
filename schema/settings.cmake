# The general settings' SDK descriptions. Included from schema/CMakeLists.txt.
target_sources(zq_schema PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ZQModelSdk.cpp)
