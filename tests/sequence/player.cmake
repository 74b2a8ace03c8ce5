# Tests of the sequence player, the properties sheet and the exports.
quor_add_test(sequence_player_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/player_fixtures.h
    ${CMAKE_CURRENT_LIST_DIR}/sequence_events_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sequence_player_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sequence_export_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sequence_properties_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sequence_player_commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/player_test_leaks.cpp
  LIBS quor_app
)
target_include_directories(sequence_player_test PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)

# Not a test: renders the properties sheet to PNG and writes the exports.
add_executable(sequence_player_preview ${CMAKE_CURRENT_LIST_DIR}/sequence_player_preview.cpp)
target_link_libraries(sequence_player_preview PRIVATE quor_app)
