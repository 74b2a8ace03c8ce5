# Sequence benchmarks.

# Repainting a view of a 10,000-chord sequence (goal: at most 5 ms).
add_executable(bench_sequence_view)
target_sources(bench_sequence_view PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sequence_view_bench.cpp)
target_link_libraries(bench_sequence_view PRIVATE quor_app benchmark::benchmark)

# The sequence player: the tick's cost and allocations, building the steps
# at Play, and the p99 lateness of a played sequence against its step times.
add_executable(bench_sequence_player)
target_sources(bench_sequence_player PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sequence_player_bench.cpp)
target_link_libraries(bench_sequence_player PRIVATE quor_app benchmark::benchmark)

# The exports and the reader on long sequences: time, peak memory above the
# loaded document, allocations per chord read.
add_executable(bench_exports)
target_sources(bench_exports PRIVATE ${CMAKE_CURRENT_LIST_DIR}/export_bench.cpp)
target_link_libraries(bench_exports PRIVATE quor_app benchmark::benchmark)

# The WAV export against the FluidSynth command line on the same MIDI file.
add_executable(bench_wav_vs_fluidsynth)
target_sources(bench_wav_vs_fluidsynth PRIVATE ${CMAKE_CURRENT_LIST_DIR}/wav_vs_fluidsynth.cpp)
target_link_libraries(bench_wav_vs_fluidsynth PRIVATE quor_app)
