# Writes the StringId enum from the string table: one enumerator a row, named by the row's name
# column and valued by its number. Run as cmake -DINPUT=<table> -DOUTPUT=<header> -P <this file>.
# A row that is not number<TAB>Name<TAB>text, or a name or number used twice, stops the build: two
# names for one text, or one name for two, would go unnoticed until a wrong text showed.
cmake_minimum_required(VERSION 3.25)

file(READ "${INPUT}" table)
# Only the first two columns matter here; a ";" or a bracket in a text would split or join CMake
# list elements.
string(REGEX REPLACE "[][;\r]" " " table "${table}")
string(REPLACE "\n" ";" lines "${table}")

set(names "")
set(numbers "")
set(enumerators "")
set(lineNumber 0)
foreach(line IN LISTS lines)
  math(EXPR lineNumber "${lineNumber} + 1")
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9]+)\t([A-Z][A-Za-z0-9]*)\t")
    message(FATAL_ERROR "${INPUT}:${lineNumber}: not number<TAB>Name<TAB>text")
  endif()
  set(number "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  if(name IN_LIST names)
    message(FATAL_ERROR "${INPUT}:${lineNumber}: the name ${name} is used twice")
  endif()
  if(number IN_LIST numbers)
    message(FATAL_ERROR "${INPUT}:${lineNumber}: the number ${number} is used twice")
  endif()
  list(APPEND names "${name}")
  list(APPEND numbers "${number}")
  string(APPEND enumerators "  ${name} = ${number},\n")
endforeach()

get_filename_component(tableName "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
  "// Generated from ${tableName}; do not edit.\n"
  "#pragma once\n\n"
  "namespace tw {\n\n"
  "// The program's texts by name; each value is the text's number in the string table.\n"
  "enum class StringId : int {\n${enumerators}};\n\n"
  "}  // namespace tw\n")
