# The sound engine: MIDI output and backends, timer service, chord players,
# offline rendering.
quor_add_test(midi_out_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/midi_out_test.cpp LIBS quor_app)
target_include_directories(midi_out_test PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
quor_add_test(timer_service_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/timer_service_test.cpp LIBS quor_app)
quor_add_test(chord_players_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/chord_players_test.cpp LIBS quor_app)
target_include_directories(chord_players_test PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
quor_add_test(offline_render_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/offline_render_test.cpp LIBS quor_app)
