# The sequence player, the sequence properties sheet and the exports.
target_sources(quor_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sequence_events.h
  ${CMAKE_CURRENT_LIST_DIR}/sequence_events.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sequence_player.h
  ${CMAKE_CURRENT_LIST_DIR}/sequence_player.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sequence_player_commands.h
  ${CMAKE_CURRENT_LIST_DIR}/sequence_player_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_melody.h
  ${CMAKE_CURRENT_LIST_DIR}/test_melody.cpp
  ${CMAKE_CURRENT_LIST_DIR}/seqset_preview.h
  ${CMAKE_CURRENT_LIST_DIR}/seqset_preview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/seqset_pages.h
  ${CMAKE_CURRENT_LIST_DIR}/seqset_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sequence_properties.h
  ${CMAKE_CURRENT_LIST_DIR}/sequence_properties.cpp
  ${CMAKE_CURRENT_LIST_DIR}/midi_file_export.h
  ${CMAKE_CURRENT_LIST_DIR}/midi_file_export.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sequence_export_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/sequence_export_dialog.cpp
)
