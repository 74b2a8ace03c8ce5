# The sound engine: the MIDI output and its backends, the timer service,
# the chord players and offline rendering.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QUOR_FLUIDSYNTH REQUIRED IMPORTED_TARGET GLOBAL fluidsynth)
pkg_check_modules(QUOR_RTMIDI REQUIRED IMPORTED_TARGET GLOBAL rtmidi)
pkg_check_modules(QUOR_ALSA REQUIRED IMPORTED_TARGET GLOBAL alsa)

target_sources(quor_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/midi_event.h
  ${CMAKE_CURRENT_LIST_DIR}/midi_out.h
  ${CMAKE_CURRENT_LIST_DIR}/midi_out.cpp
  ${CMAKE_CURRENT_LIST_DIR}/midi_backend_choice.h
  ${CMAKE_CURRENT_LIST_DIR}/midi_backend_choice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recording_backend.h
  ${CMAKE_CURRENT_LIST_DIR}/recording_backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_libraries.h
  ${CMAKE_CURRENT_LIST_DIR}/sound_libraries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fluid_synth_util.h
  ${CMAKE_CURRENT_LIST_DIR}/fluid_synth_util.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fluidsynth_backend.h
  ${CMAKE_CURRENT_LIST_DIR}/fluidsynth_backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rtmidi_backend.h
  ${CMAKE_CURRENT_LIST_DIR}/rtmidi_backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/timer_service.h
  ${CMAKE_CURRENT_LIST_DIR}/timer_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chord_players.h
  ${CMAKE_CURRENT_LIST_DIR}/chord_players.cpp
  ${CMAKE_CURRENT_LIST_DIR}/offline_render.h
  ${CMAKE_CURRENT_LIST_DIR}/offline_render.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wav_file.h
  ${CMAKE_CURRENT_LIST_DIR}/wav_file.cpp
)
target_link_libraries(quor_app PUBLIC PkgConfig::QUOR_FLUIDSYNTH PkgConfig::QUOR_RTMIDI PkgConfig::QUOR_ALSA)
