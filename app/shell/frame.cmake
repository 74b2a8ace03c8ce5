# Command table, panel templates, profile, tips, splash, about boxes, help.
target_sources(quor_app PRIVATE
  about_dialog.cpp
  about_info.cpp
  author_dialog.cpp
  command_table.cpp
  help_window.cpp
  panel_templates.cpp
  profile.cpp
  splash_window.cpp
  tip_dialog.cpp
  tips_file.cpp
  zoom.cpp
)
