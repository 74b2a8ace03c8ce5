# Tests of ".ptn" strum pattern files.
quor_add_test(strum_pattern_file_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/strum_pattern_file_test.cpp
  LIBS quor_app
)
