# Board model, display, note player, scale manager, chord matches, the chord
# namer, the configuration dialogs and the fretboard settings sheet.
target_sources(quor_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/chord_matches.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chord_matches.h
  ${CMAKE_CURRENT_LIST_DIR}/chord_matches_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chord_matches_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/chord_namer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chord_namer.h
  ${CMAKE_CURRENT_LIST_DIR}/chord_namer_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chord_namer_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/fret_button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fret_button.h
  ${CMAKE_CURRENT_LIST_DIR}/fret_colors_preview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fret_colors_preview.h
  ${CMAKE_CURRENT_LIST_DIR}/fret_file_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fret_file_dialogs.h
  ${CMAKE_CURRENT_LIST_DIR}/fret_info_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fret_info_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/fret_note_player.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fret_note_player.h
  ${CMAKE_CURRENT_LIST_DIR}/fretboard_config_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fretboard_config_dialogs.h
  ${CMAKE_CURRENT_LIST_DIR}/fretboard_display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fretboard_display.h
  ${CMAKE_CURRENT_LIST_DIR}/fretboard_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fretboard_model.h
  ${CMAKE_CURRENT_LIST_DIR}/fretboard_settings_sheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fretboard_settings_sheet.h
  ${CMAKE_CURRENT_LIST_DIR}/palette.cpp
  ${CMAKE_CURRENT_LIST_DIR}/palette.h
  ${CMAKE_CURRENT_LIST_DIR}/scale_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scale_manager.h
  ${CMAKE_CURRENT_LIST_DIR}/sorted_list.h
)
