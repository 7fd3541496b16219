#pragma once
// Runs a command line synchronously through the shell plug-in ("/bin/sh -c"), keeping its
// output and exit code. Without the plug-in bound, Execute fails with ErrorCode -1.
#include "framework/core/Text.h"

namespace fw {

class Shell {
  public:
    // Runs the command line and waits for it to end. Returns the exit code.
    int Execute(const Text& commandLine);
    const Text& Result() const { return result_; }  // standard output and error
    int ErrorCode() const { return errorCode_; }     // exit code, -1 when it could not run

    // Quotes one argument for the shell: 'text' with ' written as '\''.
    static Text Quote(const Text& argument);

  private:
    Text result_;
    int errorCode_ = 0;
};

} // namespace fw
