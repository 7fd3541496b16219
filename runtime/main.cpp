#include "framework/core/ClipboardSource.h"
#include "framework/core/Plugins.h"
#include "framework/core/System.h"
#include "runtime/App.h"
#include "runtime/MenuBar1.h"
#include "runtime/ProblemReport.h"
#include "runtime/StandardDescriptors.h"

namespace {
// How long after a clipboard text was given up the runtime's end may wait for the rest of its
// transfer when no child process can drain it: with the scan before it, an owner holds the end
// up by about 3 seconds at most.
constexpr long kFinishDrainMs = 3000;
} // namespace

int main(int argc, char** argv) {
    OpenClosedStandardDescriptors();
    // The core is built into this executable: its modules ship in "TernvaleRT Libs" beside it.
    fw::SetShippedProgramName("TernvaleRT");
    // A module that cannot be loaded is said as the runtime says its other failures.
    fw::SetModuleFailureReport([](const std::string& line) { ReportProblem(fw::Text(line)); });
    // The runtime draws nothing through GL: the toolkit comes up without it, which spares the GL
    // libraries' memory and their slow probe of the display's visuals.
    fw::OpenDisplayWithoutGL();
    fw::Initialize(argc, argv);
    App app;
    app.Constructor();
    app.Name = "TernvaleRT";
    app.Version.major = 1;
    app.Version.minor = 0;
    app.Version.bug = 0;
    app.Version.stageCode = 0;
    app.Version.nonRelease = 0;
    app.SetMenuBar(MenuBar1::Shared());
    const int code = app.Run();
    // The rest of a clipboard text given up after its first bytes (no request) is drained by a
    // child process while the runtime ends: its owner is then not left waiting for a reader that
    // is gone (xclip would answer nobody else, and may end, emptying the clipboard).
    fw::clipsource::HandOverDraining(kFinishDrainMs);
    return code;
}
