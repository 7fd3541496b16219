#pragma once
// Files of the source tree that tests use (helper scripts, stand-ins), found from the source
// folder the build was configured with. (__FILE__ does not serve: a compiler cache may make
// it relative to the build folder.)
#include <string>

inline std::string SourcePath(const std::string& relative) {
    return std::string(SUITE_SOURCE_DIR) + "/" + relative;
}
