#pragma once
// Plug-ins are shared libraries in the program's "<Program> Libs" folder (or "Libs"),
// bound at start through one C entry function that returns a table of C functions.
#include <functional>
#include <string>

namespace fw {

// The folder that holds the framework library and its modules: the program's "<Program> Libs"
// folder (or "Libs"), also when the core is built into the program itself.
std::string LibraryFolder();
// A program that carries the core in its executable gives the name it ships under: its modules
// are then also found in "<that name> Libs" beside the executable when the executable runs under
// another file name. Takes effect when called before the first module loads.
void SetShippedProgramName(const std::string& program);
// Loads "lib<name>.so" from the library folder; null when missing. Cached. A module that is there
// but cannot be loaded (a library it needs is missing or lacks a symbol) gives null too, and is
// said once: "<module path> could not be loaded: <reason>".
void* LoadLibraryModule(const std::string& name);
// How that line is said: by default on standard error after the program's name; a program may say
// it its own way (in a log of its own as well).
using ModuleFailureReport = std::function<void(const std::string& line)>;
void SetModuleFailureReport(ModuleFailureReport report);
// Binds a plug-in by name ("Shell"); false when it is not there.
bool BindPlugin(const std::string& name);
// The entry table of a bound plug-in, or null.
const void* PluginTable(const std::string& name);

} // namespace fw
