# Sound engine figures: timer jitter, audio latency, offline render speed.
add_executable(bench_timer_jitter)
target_sources(bench_timer_jitter PRIVATE ${CMAKE_CURRENT_LIST_DIR}/timer_jitter.cpp)
target_link_libraries(bench_timer_jitter PRIVATE quor_app)

add_executable(bench_audio_latency)
target_sources(bench_audio_latency PRIVATE ${CMAKE_CURRENT_LIST_DIR}/audio_latency_bench.cpp)
target_link_libraries(bench_audio_latency PRIVATE quor_app benchmark::benchmark benchmark::benchmark_main)

add_executable(bench_render)
target_sources(bench_render PRIVATE ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp)
target_link_libraries(bench_render PRIVATE quor_app benchmark::benchmark benchmark::benchmark_main)
