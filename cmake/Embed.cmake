# lumivex_embed(<target> <function> <file> [DEPENDS targets...])
# Adds to <target> a generated source whose function <function>() gives the bytes of <file>.
function(lumivex_embed target function file)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embedded/${function}.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/embedded"
    COMMAND lumivex_embed_file "${file}" "${out}" "${function}"
    DEPENDS lumivex_embed_file "${file}" ${ARG_DEPENDS}
    COMMENT "Embedding ${function}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()
