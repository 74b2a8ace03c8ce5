# Start-up to the first painted main window, offscreen (goal: 150 ms).
add_executable(bench_startup)
target_sources(bench_startup PRIVATE ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
target_link_libraries(bench_startup PRIVATE quor_app benchmark::benchmark)

# Whole-process start-up, exec to the mapped main window on an X display
# (goal: 150 ms cold); needs xvfb-run or a desktop.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QUOR_XCB IMPORTED_TARGET xcb)
if(QUOR_XCB_FOUND)
  add_executable(bench_startup_process)
  target_sources(bench_startup_process PRIVATE ${CMAKE_CURRENT_LIST_DIR}/startup_process_bench.cpp)
  target_link_libraries(bench_startup_process PRIVATE quor_app PkgConfig::QUOR_XCB)
endif()
