#pragma once
// Handlers of the channel keywords. Each gets a request whose field count already fits
// its keyword and returns the reply.
#include "runtime/CommandsRequest.h"

namespace Keywords {

// The runtime's life and its control window.
fw::Text RunUntilQuit(const Commands::RequestFields& request);
fw::Text Quit(const Commands::RequestFields& request);
fw::Text WindowHide(const Commands::RequestFields& request);
fw::Text WindowShow(const Commands::RequestFields& request);
fw::Text WindowShowTitle(const Commands::RequestFields& request);
fw::Text WindowShowTitleUTF16Hex(const Commands::RequestFields& request);

// Facts about the runtime and the machine.
fw::Text RuntimeBuild(const Commands::RequestFields& request);
fw::Text SharedTicketFolder(const Commands::RequestFields& request);
fw::Text SharedTicketFolderPath(const Commands::RequestFields& request);
fw::Text InitLinuxFolders(const Commands::RequestFields& request);
fw::Text NoLinuxSupport(const Commands::RequestFields& request);
fw::Text Echo(const Commands::RequestFields& request);
fw::Text Processor(const Commands::RequestFields& request);
fw::Text OperatingSystem(const Commands::RequestFields& request);

// Opening files and web pages.
fw::Text Run(const Commands::RequestFields& request);
fw::Text ShowURL(const Commands::RequestFields& request);

// Plain HTTP and the network services.
fw::Text HttpGet(const Commands::RequestFields& request);
fw::Text HttpPost(const Commands::RequestFields& request);
fw::Text PublicIP(const Commands::RequestFields& request);
fw::Text InternetTimeGMT(const Commands::RequestFields& request);
fw::Text InternetTimeLocal(const Commands::RequestFields& request);
fw::Text EmailRead(const Commands::RequestFields& request);
fw::Text Feedback(const Commands::RequestFields& request);
fw::Text CloudSharing(const Commands::RequestFields& request);
fw::Text CloudDownload(const Commands::RequestFields& request);
fw::Text CloudUpload(const Commands::RequestFields& request);
fw::Text CloudDelete(const Commands::RequestFields& request);
fw::Text SettingsFields(const Commands::RequestFields& request);

} // namespace Keywords
