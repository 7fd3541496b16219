# cmake -DNM=<nm> -DREADELF=<readelf> -DFILE=<executable> -P CheckCarriedExecutable.cmake: fails
# when an executable that carries the C++ library (see CarriedCppLibrary.cmake) defines an unwinder
# function itself, or names any library but the C library and the loader for the loader to map at
# start; it removes the executable then, so that the next build links it again.
# reject(<part>...): removes the executable and fails with its name and the parts put together.
function(reject)
  string(CONCAT what ${ARGN})
  file(REMOVE ${FILE})
  message(FATAL_ERROR "${FILE} ${what}")
endfunction()

execute_process(COMMAND ${NM} ${FILE} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  reject("could not be read by ${NM}")
endif()
string(REGEX MATCHALL "\n[0-9a-f]+ [TtWw] _Unwind_[A-Za-z_]+" found "\n${symbols}")
if(found)
  string(REPLACE "\n" " " found "${found}")
  reject("carries an unwinder of its own (${found}): give the function a forwarder in "
         "runtime/startup/UnwinderOnDemand.cpp")
endif()

execute_process(COMMAND ${READELF} -d ${FILE} OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  reject("could not be read by ${READELF}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" entries "${dynamic}")
set(others "")
foreach(entry ${entries})
  string(REGEX REPLACE ".*\\[([^]]+)\\]$" "\\1" library "${entry}")
  if(NOT library MATCHES "^(libc\\.so\\.6|ld-linux[-a-z0-9_]*\\.so\\.[0-9]+)$")
    list(APPEND others ${library})
  endif()
endforeach()
if(others)
  reject("names ${others} for the loader, beside the C library and the loader: a maths function "
         "without a forwarder brings libm.so.6 back (give it one in runtime/startup/MathOnDemand.cpp), "
         "and any other library is loaded on demand")
endif()
