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
