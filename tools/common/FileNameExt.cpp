/*
 * Text helpers for file paths: swapping an extension, the path-form hook and the one-name test.
 */
#include "tools/common/FileNameExt.h"

namespace ViewConst {

fw::Text ChangeFileExt(fw::Text path, fw::Text ext) {
    const int64_t slash = path.InStrRev("/");
    const int64_t dot = path.InStrRev(".");
    // InStrRev counts from 1 and gives 0 when absent. Traced: "dir/app.cfg" has its slash at 4 and
    // its dot at 8, giving "dir/app" + ext; "dir.x/app" has its dot at 4, before the slash at 6,
    // so ext is appended.
    if (dot > slash) return path.Left(dot - 1) + ext;
    return path + ext;
}

fw::Text CarbonOrCocoaPath(fw::Text path) {
    return path;
}

} // namespace ViewConst

namespace toolparts {

bool IsOneFileName(const fw::Text& name) {
    return !name.IsEmpty() && name.Bytes().find('/') == std::string::npos && name != fw::Text(".") &&
           name != fw::Text("..");
}

} // namespace toolparts
