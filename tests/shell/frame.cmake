# Command table, panel templates, profile, tips, splash, about boxes, help.
quor_add_test(command_table_test SOURCES command_table_test.cpp LIBS quor_app)
quor_add_test(panel_templates_test SOURCES panel_templates_test.cpp LIBS quor_app)
quor_add_test(profile_test SOURCES profile_test.cpp LIBS quor_app)
quor_add_test(tips_file_test SOURCES tips_file_test.cpp LIBS quor_app)
quor_add_test(desktop_files_test SOURCES desktop_files_test.cpp LIBS quor_app)
target_compile_definitions(desktop_files_test PRIVATE QUOR_RES_DIR="${PROJECT_SOURCE_DIR}/app/res")

# Widget tests share one QApplication (qt_test_main.cpp replaces gtest's main).
quor_add_test(shell_widgets_test
  SOURCES qt_test_main.cpp about_test.cpp pictures_test.cpp splash_window_test.cpp tip_dialog_test.cpp
  LIBS quor_app Qt6::Test
)
foreach(test command_table_test panel_templates_test profile_test tips_file_test shell_widgets_test)
  target_include_directories(${test} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support ${CMAKE_CURRENT_SOURCE_DIR})
endforeach()

# The panels' texts against their boxes.
quor_add_test(panel_text_fit_test SOURCES panel_text_fit_test.cpp LIBS quor_app Qt6::Test)
target_include_directories(panel_text_fit_test PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
