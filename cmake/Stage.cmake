# suite_program(<target> <Program> [LIBS lib...])
# Builds <target> as build/stage/<Program>/<Program>, with the framework core, the X11
# clipboard reader and the libraries named after LIBS (backends, plug-ins, other shared
# libraries) copied into "build/stage/<Program>/<Program> Libs" after it links.
function(suite_program target program)
  cmake_parse_arguments(SP "" "" "LIBS" ${ARGN})
  set(stage "${SUITE_STAGE_DIR}/${program}")
  set(libs "${stage}/${program} Libs")
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME "${program}"
    RUNTIME_OUTPUT_DIRECTORY "${stage}"
    BUILD_RPATH "$ORIGIN/${program} Libs:$ORIGIN/Libs"
    INSTALL_RPATH "$ORIGIN/${program} Libs:$ORIGIN/Libs"
    BUILD_WITH_INSTALL_RPATH ON)
  set(copy_cmds)
  foreach(lib fwcore fwx11clip ${SP_LIBS})
    list(APPEND copy_cmds COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:${lib}>" "${libs}/")
    add_dependencies(${target} ${lib})
    # The program relinks whenever one of its libraries does, so that the copies beside it
    # never go stale when only a plug-in changed.
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${lib}>)
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory "${libs}"
    ${copy_cmds}
    VERBATIM)
endfunction()

# suite_stage_runtime_beside(<target> <Program> [INTO <folder>]): copies the staged runtime
# (TernvaleRT with its folders) into build/stage/<Program>/, or into a folder of that name
# inside it, after <target> links. The target relinks whenever the runtime does, so the copy
# never goes stale.
function(suite_stage_runtime_beside target program)
  cmake_parse_arguments(SR "" "INTO" "" ${ARGN})
  set(dest "${SUITE_STAGE_DIR}/${program}")
  if(SR_INTO)
    set(dest "${dest}/${SR_INTO}")
  endif()
  add_dependencies(${target} ternvalert)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:ternvalert>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${SUITE_STAGE_DIR}/TernvaleRT" "${dest}"
    VERBATIM)
endfunction()

# suite_stage_folder(<target> <Program> <source folder> <name>): copies a folder of the source
# tree into build/stage/<Program>/<name> after <target> links.
function(suite_stage_folder target program source name)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${source}" "${SUITE_STAGE_DIR}/${program}/${name}"
    VERBATIM)
endfunction()
