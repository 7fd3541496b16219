# suite_program(<target> <Program> [PLUGINS lib...] [BACKENDS lib...])
# Builds <target> as build/stage/<Program>/<Program>, with the framework library and the
# named plug-ins and backends copied into "build/stage/<Program>/<Program> Libs".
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
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory "${libs}"
    ${copy_cmds}
    VERBATIM)
endfunction()
