// Shell commands through the shell plug-in's C table.
#include "framework/core/Shell.h"

#include "framework/core/Plugins.h"
#include "framework/core/ShellPluginTable.h"

namespace fw {
namespace {

// The plug-in is bound only when its table is not there yet; a table below version 1 or without
// run counts as absent.
const FwShellTable* ShellTable() {
    auto table = static_cast<const FwShellTable*>(PluginTable("Shell"));
    if (!table && BindPlugin("Shell")) table = static_cast<const FwShellTable*>(PluginTable("Shell"));
    return table && table->version >= 1 && table->run ? table : nullptr;
}

} // namespace

int Shell::Execute(const Text& commandLine) {
    // Reset first, so any failure before the run leaves Result empty and ErrorCode -1.
    result_ = Text();
    errorCode_ = -1;
    const bool raw =
        commandLine.GetEncoding() == Encoding::UTF8 || commandLine.GetEncoding() == Encoding::None;
    const std::string command = raw ? commandLine.Bytes() : commandLine.ToUTF8();
    const FwShellTable* table = ShellTable();
    // A NUL byte would cut the command short and change what it does.
    if (!table || command.find('\0') != std::string::npos) return errorCode_;
    char* output = nullptr;
    size_t length = 0;
    errorCode_ = table->run(command.c_str(), &output, &length);
    // The output is copied before it goes back to the plug-in's free_output; without that function
    // it is not freed here.
    if (output) {
        result_ = Text(std::string(output, length));
        if (table->free_output) table->free_output(output);
    }
    return errorCode_;
}

Text Shell::Quote(const Text& argument) {
    std::string quoted = "'";
    // Inside single quotes the shell interprets nothing, so only a quote needs care: it closes the
    // quoting, adds an escaped quote and reopens, so it's gives 'it'\''s'.
    for (char c : argument.Bytes()) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += "'";
    // Works on the raw bytes and keeps the argument's encoding tag.
    return Text(std::move(quoted), argument.GetEncoding());
}

} // namespace fw
