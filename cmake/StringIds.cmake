# Generates <target>'s header StringId.h from the string table, so that code names a text instead
# of repeating its number. Targets that link <target> find the header and wait for it.
function(tw_string_ids target table)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(header ${folder}/StringId.h)
  add_custom_command(
    OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${table} -DOUTPUT=${header}
            -P ${PROJECT_SOURCE_DIR}/cmake/StringIdScript.cmake
    DEPENDS ${table} ${PROJECT_SOURCE_DIR}/cmake/StringIdScript.cmake
    COMMENT "Naming the strings of ${table}"
    VERBATIM)
  add_custom_target(${target}_header DEPENDS ${header})
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE ${folder})
  add_dependencies(${target} ${target}_header)
endfunction()
