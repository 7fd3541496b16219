// Keywords that answer facts about the runtime and the machine, and the echo.
#include "runtime/KeywordHandlers.h"

#include "kit/KitPaths.h"
#include "kit/KitSystemServices.h"
#include "runtime/SharedDataFolder.h"

namespace Keywords {

fw::Text RuntimeBuild(const Commands::RequestFields&) {
    return fw::Str(20231224);
}

fw::Text SharedTicketFolder(const Commands::RequestFields&) {
    return TicketModule::DefaultTicketPath();
}

// The default shared data folder, "/var/ticket", whether or not it is the one in use.
fw::Text SharedTicketFolderPath(const Commands::RequestFields&) {
    return TicketModule::DefaultTicketPathExpected() + ViewConst::GetPathSeparator() + fw::Text("ticket");
}

// Makes the default shared data folder, asking for the administrator password.
fw::Text InitLinuxFolders(const Commands::RequestFields&) {
    return TicketModule::InitLinuxFolders(fw::Text());
}

fw::Text NoLinuxSupport(const Commands::RequestFields&) {
    return fw::Text("NOLINUXSUPPORT");
}

fw::Text Echo(const Commands::RequestFields& request) {
    return request.Field(2);
}

fw::Text Processor(const Commands::RequestFields&) {
    return ViewConst::Intel32or64();
}

fw::Text OperatingSystem(const Commands::RequestFields&) {
    return fw::Text("Linux");
}

} // namespace Keywords
