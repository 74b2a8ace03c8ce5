# quor_desktop_exec(OUT PATH): PATH as the program of a desktop entry's Exec
# key. A path with a character the key reserves (a space above all) is
# quoted, with ", `, $ and \ escaped inside the quotes and every backslash
# doubled once more, as the desktop entry's string escapes come first.
function(quor_desktop_exec out path)
  string(REPLACE "%" "%%" path "${path}")
  if(path MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
    string(REPLACE "\\" "\\\\" path "${path}")
    foreach(c "\"" "`" "$")
      string(REPLACE "${c}" "\\${c}" path "${path}")
    endforeach()
    string(REPLACE "\\" "\\\\" path "${path}")
    set(path "\"${path}\"")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()
