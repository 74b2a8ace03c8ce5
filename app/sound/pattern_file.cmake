# ".ptn" strum pattern files.
target_sources(quor_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/strum_pattern_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/strum_pattern_file.h
)
