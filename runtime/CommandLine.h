#pragma once
// The command-line carrier: a response-file path and one request, answered before any
// other carrier.
//
// The command-line text is the text after the program's own path: each process argument
// preceded by one blank, an argument that is empty or holds a blank written in double
// quotes. So `TernvaleRT "/tmp/reply file" "ECHO;a b"` gives ` "/tmp/reply file" "ECHO;a b"`
// and `TernvaleRT /tmp/reply ECHO;a b` gives ` /tmp/reply ECHO;a b`.
#include "framework/core/Text.h"
#include <optional>
#include <vector>

class CommandLine {
  public:
    struct Request {
        fw::Text responsePath;
        fw::Text request; // with every "#" already turned into "$"
    };

    // The command-line text of the process arguments (program path excluded).
    static fw::Text ArgumentText(const std::vector<fw::Text>& arguments);
    // The response path and the request of a command-line text; none when the text has
    // 10 characters or fewer. A quoted path or request whose closing quote is missing
    // runs to the end of the text; an unquoted path without a blank after it leaves an
    // empty request.
    static std::optional<Request> Parse(const fw::Text& argumentText);
    // Answers the request of these arguments, if there is one, into its response file and
    // starts the finished timer.
    static void Answer(const std::vector<fw::Text>& arguments);

  private:
    static void WriteReply(const fw::Text& path, const fw::Text& reply);
};
