# The build's data folder copied as built, without what a run of the saver
# wrote there: a library the tests and benchmarks link.
string(JOIN "|" run_written_data ${LUMBRA_RUN_WRITTEN_DATA})
add_library(lumbra_builtdata STATIC
  "${CMAKE_CURRENT_LIST_DIR}/builtdata/built_data_folder.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/builtdata/built_data_folder.h")
target_include_directories(lumbra_builtdata PUBLIC "${CMAKE_CURRENT_LIST_DIR}/builtdata")
target_compile_definitions(lumbra_builtdata PRIVATE
  LUMBRA_BUILD_DIR="${CMAKE_BINARY_DIR}" LUMBRA_RUN_WRITTEN_DATA="${run_written_data}")
