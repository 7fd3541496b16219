# cmake -DNM=<nm> -DFILE=<executable> -P CheckNoStaticUnwinder.cmake: fails when the executable
# defines an unwinder function itself (see CarriedCppLibrary.cmake), and removes it, so that the
# next build links it again.
execute_process(COMMAND ${NM} ${FILE} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${FILE})
  message(FATAL_ERROR "${NM} could not read ${FILE}")
endif()
string(REGEX MATCHALL "\n[0-9a-f]+ [TtWw] _Unwind_[A-Za-z_]+" found "\n${symbols}")
if(found)
  file(REMOVE ${FILE})
  string(REPLACE "\n" " " found "${found}")
  message(FATAL_ERROR "${FILE} carries an unwinder of its own (${found}): give the function a "
                      "forwarder in runtime/startup/UnwinderOnDemand.cpp")
endif()
