# Turns a data file of resources/ into a C++ source that defines
#   extern const unsigned char <symbol>[]; extern const std::size_t <symbol>Size;
# so the program carries its strings and catalog without reading them from disk.
function(tw_embed_resource output symbol input)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResourceScript.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/EmbedResourceScript.cmake
    COMMENT "Embedding ${input}"
    VERBATIM)
endfunction()
