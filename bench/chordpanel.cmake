# Chord panel benchmarks: painting the chord diagram (goal: at most 0.5 ms).
add_executable(bench_chordpanel)
target_sources(bench_chordpanel PRIVATE ${CMAKE_CURRENT_LIST_DIR}/chordpanel_bench.cpp)
target_link_libraries(bench_chordpanel PRIVATE quor_app benchmark::benchmark)
