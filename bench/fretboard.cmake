# Fretboard benchmarks: fill and paint of the board, the chord matches search
# (goal: at most 1 ms each).
add_executable(bench_fretboard)
target_sources(bench_fretboard PRIVATE ${CMAKE_CURRENT_LIST_DIR}/fretboard_bench.cpp)
target_link_libraries(bench_fretboard PRIVATE quor_app benchmark::benchmark)
