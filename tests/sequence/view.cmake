# Tests of the sequence view, editing, printing and the sequence windows.
quor_add_test(sequence_view_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/sequence_layout_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/thumbnail_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sequence_painter_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sequence_printing_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sequence_editing_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/quor_view_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/child_frame_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/view_test_leaks.cpp
  LIBS quor_app
)
target_include_directories(sequence_view_test PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)

# Not a test: renders a sequence view to PNG and a long sequence to PDF.
add_executable(sequence_view_preview ${CMAKE_CURRENT_LIST_DIR}/sequence_view_preview.cpp)
target_link_libraries(sequence_view_preview PRIVATE quor_app)

quor_add_test(transpose_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/transpose_test.cpp LIBS quor_app)
target_include_directories(transpose_test PRIVATE ${PROJECT_SOURCE_DIR}/tests/shell)
