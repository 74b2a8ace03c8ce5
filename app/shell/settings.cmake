# The settings store, the start-up settings file, ".fst" files and the bitmap loader.
target_sources(quor_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/app_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_state.h
  ${CMAKE_CURRENT_LIST_DIR}/bitmap_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bitmap_file.h
  ${CMAKE_CURRENT_LIST_DIR}/fretboard_settings_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fretboard_settings_file.h
  ${CMAKE_CURRENT_LIST_DIR}/startup_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup_settings.h
)
