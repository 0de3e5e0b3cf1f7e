# The font builder and the font it makes for the data folder.
add_executable(fontbuilder
  "${CMAKE_CURRENT_SOURCE_DIR}/fontbuilder/main.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/fontbuilder/bdf_reader.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/fontbuilder/cell_sheet_reader.cpp"
  # The file format unit needs nothing else of the renderer but the shared
  # byte-order helpers, so the tool builds even while the rest of the
  # libraries are half-made.
  "${PROJECT_SOURCE_DIR}/src/render/font_file.cpp"
  "${PROJECT_SOURCE_DIR}/src/platform/text_and_files.cpp")
target_include_directories(fontbuilder PRIVATE "${PROJECT_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}/fontbuilder")
target_link_libraries(fontbuilder PRIVATE Qt6::Gui)
set_target_properties(fontbuilder PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")

set(LUMBRA_FONT_SOURCE "${PROJECT_SOURCE_DIR}/data/fonts-src/minecraft.bdf")
set(LUMBRA_FONT_FILE "${LUMBRA_DATA_DIR}/Fonts/Minecraft.fnt")
add_custom_command(OUTPUT "${LUMBRA_FONT_FILE}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${LUMBRA_DATA_DIR}/Fonts"
  COMMAND fontbuilder --bdf "${LUMBRA_FONT_SOURCE}" -o "${LUMBRA_FONT_FILE}"
  DEPENDS fontbuilder "${LUMBRA_FONT_SOURCE}"
  COMMENT "Building the font Minecraft.fnt")
add_custom_target(lumbra_font DEPENDS "${LUMBRA_FONT_FILE}")
add_dependencies(lumbra_data lumbra_font)

# The render tests load the built font and run the builder, so they need
# both; the test target is made later, hence the deferred call.
function(lumbra_font_test_dependencies)
  if(TARGET render_tests)
    add_dependencies(render_tests lumbra_font fontbuilder)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL lumbra_font_test_dependencies)
