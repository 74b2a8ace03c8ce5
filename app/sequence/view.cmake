# The sequence view: layout, thumbnails, painting, printing, editing, the
# view widget, its window and the sequence windows of the main window.
target_sources(quor_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sequence_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sequence_layout.h
  ${CMAKE_CURRENT_LIST_DIR}/thumbnail.cpp
  ${CMAKE_CURRENT_LIST_DIR}/thumbnail.h
  ${CMAKE_CURRENT_LIST_DIR}/sequence_painter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sequence_painter.h
  ${CMAKE_CURRENT_LIST_DIR}/sequence_printing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sequence_printing.h
  ${CMAKE_CURRENT_LIST_DIR}/sequence_editing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sequence_editing.h
  ${CMAKE_CURRENT_LIST_DIR}/transpose.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transpose.h
  ${CMAKE_CURRENT_LIST_DIR}/transpose_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transpose_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/sequence_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sequence_menu.h
  ${CMAKE_CURRENT_LIST_DIR}/quor_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quor_view.h
  ${CMAKE_CURRENT_LIST_DIR}/child_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/child_frame.h
  ${CMAKE_CURRENT_LIST_DIR}/sequence_documents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sequence_documents.h
)
