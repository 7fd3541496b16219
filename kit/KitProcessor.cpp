/*
 * Classifies the processor from the output of "uname -m", and gives "Intel32" when the program
 * cannot run, fails or reports anything else.
 */
#include "kit/KitSystemServices.h"
#include "kit/KitText.h"
#include "framework/core/Process.h"

namespace ViewConst {

fw::Text Intel32or64() {
    try {
        const fw::ProcessResult uname = fw::RunProgram({fw::Text("uname"), fw::Text("-m")});
        if (uname.started && uname.exitCode == 0 && Pos(fw::Text("x86_64"), fw::Text(uname.output)) > 0)
            return fw::Text("Intel64");
    } catch (...) {
    }
    return fw::Text("Intel32");
}

} // namespace ViewConst
