# Board model, display, scale manager and chord matches sources (paths from ${CMAKE_CURRENT_LIST_DIR}).
