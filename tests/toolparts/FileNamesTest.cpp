// Extension replacement and the path-form hook.
#include "tools/common/FileNameExt.h"

#include <gtest/gtest.h>

namespace {

// Only a dot in the last component counts, and a leading dot counts as one. So "dir/.hidden" gives
// "dir/.x", "a/b.c/d" gives "a/b.c/d.x", and a trailing slash leaves an empty last component, to
// which the extension is simply added.
TEST(ChangeFileExt, ReplacesTheLastExtensionOfTheLastComponent) {
    struct Case {
        const char* path;
        const char* ext;
        const char* expected;
    } cases[] = {
        {"", ".x", ".x"},
        {"name.", ".x", "name.x"},
        {"app.AppImage", ".AppDir", "app.AppDir"},
        {"icon.png", "", "icon"},
        {"a/b.tar.gz", ".zip", "a/b.tar.zip"},
        {"a/b.c/d", ".x", "a/b.c/d.x"},
        {"dir/.hidden", ".x", "dir/.x"},
        {"/out/Tool", ".AppDir", "/out/Tool.AppDir"},
        {"/out/Tool.AppImage/", ".AppDir", "/out/Tool.AppImage/.AppDir"},
        {"/dossier/été.png", ".svg", "/dossier/été.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " + " + c.ext);
        EXPECT_EQ(ViewConst::ChangeFileExt(c.path, c.ext), fw::Text(c.expected));
    }
}

// Each path comes back unchanged, including an empty path, blanks and "./" segments.
TEST(CarbonOrCocoaPath, ReturnsItsArgument) {
    for (const char* path : {"", "/home/user/src", "relative/x y", "/a/./b/"})
        EXPECT_EQ(ViewConst::CarbonOrCocoaPath(path), fw::Text(path));
}

} // namespace
