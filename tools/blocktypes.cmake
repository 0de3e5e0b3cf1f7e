# The default block type table of the data folder, written by a generator
# from the list in its source.
add_executable(make_block_types "${CMAKE_CURRENT_LIST_DIR}/blocktypes/make_block_types.cpp")
target_link_libraries(make_block_types PRIVATE lumbra_scene)
set_target_properties(make_block_types PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")
add_custom_command(OUTPUT "${LUMBRA_DATA_DIR}/blocktypesDef.dat"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${LUMBRA_DATA_DIR}"
  COMMAND make_block_types "${LUMBRA_DATA_DIR}/blocktypesDef.dat"
  DEPENDS make_block_types
  COMMENT "Writing the default block types blocktypesDef.dat")
add_custom_target(lumbra_block_types DEPENDS "${LUMBRA_DATA_DIR}/blocktypesDef.dat")
add_dependencies(lumbra_data lumbra_block_types)

# The scene tests read the shipped table; the test target is made later.
function(lumbra_block_types_test_dependencies)
  if(TARGET scene_tests)
    add_dependencies(scene_tests lumbra_block_types)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL lumbra_block_types_test_dependencies)
