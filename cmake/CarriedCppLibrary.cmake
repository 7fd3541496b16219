# suite_carries_cpp_library(<executable>): the executable carries the C++ library itself and
# exports it to the modules it loads (which bind to the loading program's, see
# HostBoundModule.cmake). The whole library goes in, so that any module finds what it uses. The
# maths library and the unwinder are not named for the loader: the executable's calls of their
# functions go to forwarders (runtime/startup) that open the shared library on the first call. A
# start that throws nothing and computes no maths then maps neither, and the process still has
# one unwinder, the shared libgcc_s.so.1 that the modules and the C library use. The names
# forwarded are read from the forwarders' sources, so that each has its forwarder. A maths
# function called later without one only brings libm.so.6 back among the libraries named.
set(SUITE_ONDEMAND_SOURCES
  ${PROJECT_SOURCE_DIR}/runtime/startup/MathOnDemand.cpp
  ${PROJECT_SOURCE_DIR}/runtime/startup/UnwinderOnDemand.cpp)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SUITE_ONDEMAND_SOURCES})
set(SUITE_ONDEMAND_FUNCTIONS "")
foreach(source ${SUITE_ONDEMAND_SOURCES})
  file(STRINGS ${source} lines REGEX "^ONDEMAND_FORWARDER\\(")
  foreach(line ${lines})
    string(REGEX REPLACE "^ONDEMAND_FORWARDER\\([A-Za-z]+, [^,]+, ([A-Za-z_0-9]+),.*" "\\1" name "${line}")
    list(APPEND SUITE_ONDEMAND_FUNCTIONS ${name})
  endforeach()
endforeach()

function(suite_carries_cpp_library target)
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
  # Its thousands of relative relocations (vtables, the C++ library's tables) are packed
  # (DT_RELR, glibc 2.36 and later): the loader reads a few kilobytes of them instead of 120.
  target_link_options(${target} PRIVATE -Wl,--export-dynamic -Wl,--as-needed -Wl,-z,pack-relative-relocs)
  if(SUITE_SANITIZE)
    # Under the sanitizers the C++ library stays shared: their runtimes replace its allocation
    # functions, which a copy inside the executable would define a second time.
    return()
  endif()
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:ondemandlibs>)
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc
    -Wl,--whole-archive -l:libstdc++.a -Wl,--no-whole-archive)
  foreach(name ${SUITE_ONDEMAND_FUNCTIONS})
    target_link_options(${target} PRIVATE -Wl,--wrap=${name})
  endforeach()
  # A call of an unwinder function without a forwarder would bring the static unwinder
  # (libgcc_eh.a) into the executable, a second one beside the shared, and a maths call without
  # one would bring the maths library back among those the loader maps at start: the build fails
  # then.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DREADELF=${CMAKE_READELF} -DFILE=$<TARGET_FILE:${target}>
      -P ${PROJECT_SOURCE_DIR}/cmake/CheckCarriedExecutable.cmake
    VERBATIM)
endfunction()
