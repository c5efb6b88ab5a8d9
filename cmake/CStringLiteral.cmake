# rollway_c_string_literal(OUT VALUE): VALUE as the inside of a C string literal, with backslashes,
# quotes and line breaks escaped, so that whatever a setting holds, the literal holds exactly that.
function(rollway_c_string_literal out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  string(REPLACE "\r" "\\r" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
