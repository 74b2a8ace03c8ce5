# Load and save of a 10,000-chord sequence.
add_executable(bench_documents)
target_sources(bench_documents PRIVATE ${CMAKE_CURRENT_LIST_DIR}/document_bench.cpp)
target_link_libraries(bench_documents PRIVATE quor_app benchmark::benchmark benchmark::benchmark_main)
