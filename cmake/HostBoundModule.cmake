# suite_module_binds_to_host(<target>): a module the framework core loads (a backend or a
# plug-in) takes the framework and the C++ library from the program that loads it, instead of
# naming its own copies. In most programs they come from the shared core and the system's C++
# library; the runtime carries both inside its executable. There a module that named
# libfwcore.so would load a second framework core beside the executable's, and one that named
# libstdc++.so would load the shared C++ library the runtime's start leaves out.
function(suite_module_binds_to_host target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  # No C++ library is named (-nodefaultlibs drops it with the other default libraries, which
  # come back below without it). Undefined symbols stay open, as a module's may, and bind to
  # the loading program's at load time; the core loads modules with RTLD_NOW, so a symbol the
  # program lacks fails the load instead of a later call. libgcc_s is named as every module
  # and program here names it: one unwinder in the process.
  target_link_options(${target} PRIVATE -nodefaultlibs)
  target_link_libraries(${target} PRIVATE m gcc_s c gcc)
endfunction()
