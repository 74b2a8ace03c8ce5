# Tests of the board model, display, note player, scale manager, chord
# matches, the chord namer, the configuration dialogs, the fretboard settings
# sheet, and the mirrored drawing of the left-handed view.
foreach(name
    chord_matches_dialog_test
    chord_matches_test
    chord_namer_dialog_test
    chord_namer_test
    chord_namer_voicings_test
    fret_note_player_test
    fretboard_config_dialogs_test
    fretboard_display_test
    fretboard_model_test
    fretboard_settings_sheet_test
    left_handed_view_test
    scale_manager_test)
  quor_add_test(${name} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp LIBS quor_app Qt6::Test)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
endforeach()

# Not a test: writes the board in every mode and the dialogs to PNG files.
add_executable(fretboard_preview ${CMAKE_CURRENT_LIST_DIR}/fretboard_preview.cpp)
target_link_libraries(fretboard_preview PRIVATE quor_app)
