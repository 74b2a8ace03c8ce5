# Start-up to the first painted main window, offscreen, without the start-up
# pause (goal: at most 300 ms).
add_executable(bench_startup)
target_sources(bench_startup PRIVATE ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
target_link_libraries(bench_startup PRIVATE quor_app benchmark::benchmark)
