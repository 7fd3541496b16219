#pragma once
// A Galdeck project on temporary folders: a source folder with an executable script, an
// icon, an output folder and the stand-in appimagetool, which logs its command lines.
#include "kit/KitGlobals.h"
#include "tests/support/TempFolder.h"
#include "tools/appimage/AppImageProject.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <sys/stat.h>

namespace fw {
// Texts in test failures as their characters.
inline void PrintTo(const Text& text, std::ostream* os) {
    *os << '"' << text.ToUTF8() << '"';
}
} // namespace fw

struct AppImageWorkspace {
    AppImageWorkspace() {
        GlobalsZu::ZuAppInit();
        std::filesystem::create_directories(source + "/lib");
        std::filesystem::create_directories(tmp / "icons");
        tmp.Write("src $x 'q'/lib/data.txt", "data");
        tmp.Write("src $x 'q'/run app", "#!/bin/sh\necho ran > \"$RAN_FILE\"\n");
        chmod((source + "/run app").c_str(), 0755);
        tmp.Write("icons/app.icon.png", "not really a png");
        std::filesystem::create_directories(output);
        setenv("APPIMAGETOOL_LOG", log.c_str(), 1);
        project.source = source;
        project.executable = source + "/run app";
        project.output = output;
        project.applicationName = "My App";
        project.category = "Utility";
        project.applicationIcon = tmp / "icons/app.icon.png";
        project.appImageName = "My-App.AppImage";
        project.appImageTool = (SourceRoot() / "tests" / "support" / "appimagetool-x86_64.AppImage").string();
    }
    ~AppImageWorkspace() { unsetenv("APPIMAGETOOL_LOG"); }

    // The source tree, found from this header's path. The compiler cache writes that path
    // relative to the build folder, which holds the test program in bin/.
    static std::filesystem::path SourceRoot() {
        std::filesystem::path header = __FILE__;
        if (header.is_relative())
            header = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / header;
        return header.parent_path().parent_path().parent_path();
    }

    static int Mode(const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
    }

    TempFolder tmp;
    std::string source = tmp / "src $x 'q'";
    std::string output = tmp / "out put";
    std::string appDir = output + "/My-App.AppDir";
    std::string log = tmp / "appimagetool.log";
    appimage::AppImageProject project;
};
