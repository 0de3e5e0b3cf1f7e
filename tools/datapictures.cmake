# The data folder's own pictures (terrain, logo block map, pack icon, menu
# backdrop, the dialog's banner and the preview's title bar), drawn by a generator at build time.
add_executable(make_data_pictures "${CMAKE_CURRENT_LIST_DIR}/datapictures/make_data_pictures.cpp")
target_link_libraries(make_data_pictures PRIVATE lumbra_gamefolder)
set(data_pictures
  "${LUMBRA_DATA_DIR}/Images/terrain.png"
  "${LUMBRA_DATA_DIR}/Images/Minecraft_Logo_Default.png"
  "${LUMBRA_DATA_DIR}/Images/pack.png"
  "${LUMBRA_DATA_DIR}/Backgrounds/Menu.png"
  "${LUMBRA_DATA_DIR}/Images/ConfigBanner.png"
  "${LUMBRA_DATA_DIR}/Images/PreviewTitle.png"
  "${LUMBRA_DATA_DIR}/Images/PreviewIcon.png"
  "${LUMBRA_DATA_DIR}/Images/PreviewFullView.png"
  "${LUMBRA_DATA_DIR}/Images/PreviewClose.png")
add_custom_command(OUTPUT ${data_pictures}
  COMMAND make_data_pictures "${LUMBRA_DATA_DIR}"
  DEPENDS make_data_pictures
  COMMENT "Drawing the data folder's pictures")
add_custom_target(lumbra_data_pictures DEPENDS ${data_pictures})
add_dependencies(lumbra_data lumbra_data_pictures)
