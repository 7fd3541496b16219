// Loading of the framework's modules and plug-ins from the folder that holds the core.
#include "framework/core/Plugins.h"

#include "framework/core/FolderItem.h"
#include "framework/core/GLibLoader.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace fw {
namespace {

std::mutex gLock;
std::map<std::string, void*> gModules;      // module name -> dlopen handle
std::map<std::string, const void*> gTables; // plug-in name -> entry table

std::string Lowered(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A plug-in name is a plain word: it becomes part of a file name and a symbol name.
bool IsPlainName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

ModuleFailureReport gReport;            // how a module that cannot be loaded is said; empty: the default
std::set<std::string> gReportedModules; // those said already

// Says once that a module that is there could not be loaded (the program goes on without it).
void ReportFailure(const std::string& path, const char* reason) {
    std::string line = path + " could not be loaded: " + (reason ? reason : "unknown error");
    ModuleFailureReport report;
    {
        std::lock_guard<std::mutex> lock(gLock);
        if (!gReportedModules.insert(path).second) return;
        report = gReport;
    }
    if (report)
        report(line);
    else
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
}

// The module's handle, or null; a module that is there but cannot be loaded leaves its path and
// the loader's reason in failure.
void* LoadLocked(const std::string& name, std::pair<std::string, std::string>& failure) {
    auto it = gModules.find(name);
    if (it != gModules.end()) return it->second;
    const std::string folder = LibraryFolder();
    if (folder.empty() || !IsPlainName(name)) return nullptr;
    const std::string path = folder + "/lib" + name + ".so";
    // A module may run GLib's loop (the toolkit does) or bind to GLib: it is loaded first, and
    // the loop's sources that waited for it are in place.
    GLib();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle) {
        gModules[name] = handle;
    } else if (const char* reason = dlerror(); access(path.c_str(), F_OK) == 0) {
        failure = {path, reason ? reason : "unknown error"};
    }
    return handle;
}

// Loads the module under the lock, and says a failure once the lock is let go.
void* Load(const std::string& name) {
    std::pair<std::string, std::string> failure;
    void* handle = nullptr;
    {
        std::lock_guard<std::mutex> lock(gLock);
        handle = LoadLocked(name, failure);
    }
    if (!failure.first.empty()) ReportFailure(failure.first, failure.second.c_str());
    return handle;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return std::string(".");
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::mutex gShippedLock;
std::string gShippedProgram; // the program's name as it ships, or empty

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The executable's path. The kernel marks one removed or replaced since it started with
// " (deleted)"; the folder it started from still holds its modules.
std::string ExecutableFile() {
    std::string exe = ExecutablePath().Bytes();
    static constexpr std::string_view kDeleted = " (deleted)";
    struct stat st {};
    if (exe.ends_with(kDeleted) && lstat(exe.c_str(), &st) != 0) exe.resize(exe.size() - kDeleted.size());
    return exe;
}

// "<exe name> Libs" beside the executable, else "<shipped name> Libs" (a renamed executable, or
// one whose name is too long for its folder's), else "Libs".
std::string ProgramLibraryFolder() {
    const std::string exe = ExecutableFile();
    if (exe.empty()) return std::string();
    const std::string beside = FolderOf(exe);
    std::string shipped;
    {
        std::lock_guard<std::mutex> lock(gShippedLock);
        shipped = gShippedProgram;
    }
    for (const std::string& program : {exe.substr(exe.rfind('/') + 1), shipped}) {
        if (program.empty()) continue;
        const std::string folder = beside + "/" + program + " Libs";
        if (IsFolder(folder)) return folder;
    }
    return beside + "/Libs";
}

} // namespace

std::string LibraryFolder() {
    static const std::string folder = [] {
        Dl_info info{};
        link_map* map = nullptr;
        if (!dladdr1(reinterpret_cast<void*>(&LibraryFolder), &info, reinterpret_cast<void**>(&map),
                     RTLD_DL_LINKMAP) ||
            !info.dli_fname)
            return std::string();
        // Built into the executable itself (the runtime): "<Program> Libs" beside it, named after
        // the executable's file or the name it ships under, or else "Libs".
        if (map && map->l_name && map->l_name[0] == '\0') return ProgramLibraryFolder();
        std::string path = info.dli_fname;
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved)) path = resolved;
        return FolderOf(path);
    }();
    return folder;
}

void SetShippedProgramName(const std::string& program) {
    std::lock_guard<std::mutex> lock(gShippedLock);
    gShippedProgram = program;
}

void* LoadLibraryModule(const std::string& name) {
    return Load(name);
}

void SetModuleFailureReport(ModuleFailureReport report) {
    std::lock_guard<std::mutex> lock(gLock);
    gReport = std::move(report);
}

// Plug-in "Shell" lives in "libfwshell.so" with the entry "fw_plugin_shell_entry", which
// returns a table whose first member is its version number.
bool BindPlugin(const std::string& name) {
    if (!IsPlainName(name)) return false;
    {
        std::lock_guard<std::mutex> lock(gLock);
        if (gTables.count(name)) return true;
    }
    const std::string lower = Lowered(name);
    void* handle = Load("fw" + lower);
    if (!handle) return false;
    std::lock_guard<std::mutex> lock(gLock);
    if (gTables.count(name)) return true;
    using Entry = const void* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, ("fw_plugin_" + lower + "_entry").c_str()));
    const void* table = entry ? entry() : nullptr;
    if (!table) return false;
    gTables[name] = table;
    return true;
}

const void* PluginTable(const std::string& name) {
    std::lock_guard<std::mutex> lock(gLock);
    auto it = gTables.find(name);
    return it == gTables.end() ? nullptr : it->second;
}

} // namespace fw
