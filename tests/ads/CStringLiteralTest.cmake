# Ad ids are written into a generated header as C string literals: a table of awkward values goes
# through the same escaping, is compiled into a small program, and must come back byte for byte.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=... -P CStringLiteralTest.cmake
include(${SOURCE_DIR}/cmake/CStringLiteral.cmake)
set(values "ca-app-pub-3940256099942544/6300978111" "quote\"inside" "back\\slash\\" "\\\"" "two\nlines"
    "\";} int injected() { return 1; } const char* x = \"")
file(MAKE_DIRECTORY ${WORK_DIR})
set(index 0)
foreach(value IN LISTS values)
  math(EXPR index "${index} + 1")
  rollway_c_string_literal(literal "${value}")
  file(WRITE ${WORK_DIR}/print.cpp "#include <cstdio>\nint main() { std::fputs(\"${literal}\", stdout); }\n")
  execute_process(COMMAND ${CXX} -std=c++20 -o ${WORK_DIR}/print ${WORK_DIR}/print.cpp RESULT_VARIABLE built
                  ERROR_VARIABLE error)
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "value ${index} does not compile as a literal: ${error}")
  endif()
  execute_process(COMMAND ${WORK_DIR}/print OUTPUT_VARIABLE printed)
  if(NOT printed STREQUAL value)
    message(FATAL_ERROR "value ${index} came back as [${printed}], not [${value}]")
  endif()
endforeach()
