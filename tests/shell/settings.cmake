# Tests of the settings store, the start-up settings file, ".fst" files and the bitmap loader.
quor_add_test(shell_files_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/bitmap_file_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/startup_settings_test.cpp
  LIBS quor_app
)
target_include_directories(shell_files_test PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
