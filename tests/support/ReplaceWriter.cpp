// A writer for the end-to-end test that kills writers in the middle of a write: replaces
// one file of the channel with a large content, as the runtime writes its replies, over
// and over until it is killed. Each content is one letter repeated, a different letter
// each time, so that a reader can tell a whole file from a torn one.
//
//   replace_writer <path> <bytes>        writes until killed
//   replace_writer <path> <bytes> once   writes "z"s once and exits (0 when written)
#include "framework/core/FileOps.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: replace_writer <path> <bytes> [once]\n");
        return 2;
    }
    const fw::Text path(argv[1]);
    const size_t size = std::strtoull(argv[2], nullptr, 10);
    const bool once = argc > 3 && std::string(argv[3]) == "once";
    fw::ReplaceOptions options;
    options.mode = 0600;
    options.keepMode = false;
    options.durable = false;
    options.noLinkInPath = true;
    for (unsigned round = 0;; ++round) {
        const char letter = once ? 'z' : static_cast<char>('a' + round % 2);
        if (!fw::ReplaceFileContents(path, std::string(size, letter), options)) {
            std::perror(argv[1]);
            return 1;
        }
        if (once) return 0;
    }
}
