# Synthetic game folders for tests: a library the tests link, and a command.
add_library(lumbra_gamefolder STATIC
  "${CMAKE_CURRENT_LIST_DIR}/gamefolder/game_folder.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/gamefolder/game_folder.h"
  "${CMAKE_CURRENT_LIST_DIR}/gamefolder/modern_install.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/gamefolder/modern_install.h"
  "${CMAKE_CURRENT_LIST_DIR}/gamefolder/picture_files.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/gamefolder/picture_files.h")
target_include_directories(lumbra_gamefolder PUBLIC "${CMAKE_CURRENT_LIST_DIR}/gamefolder")
# The encoder calls libvorbis and libogg directly, which vorbisenc's
# pkg-config entry only names as private requirements.
pkg_check_modules(VORBIS_ENCODER REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
target_link_libraries(lumbra_gamefolder PUBLIC Qt6::Gui PkgConfig::VORBIS PkgConfig::VORBIS_ENCODER
  PkgConfig::LIBZIP ZLIB::ZLIB)

add_executable(make_game_folder "${CMAKE_CURRENT_LIST_DIR}/gamefolder/make_game_folder.cpp")
target_link_libraries(make_game_folder PRIVATE lumbra_gamefolder)
