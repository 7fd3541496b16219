#pragma once
// A reply's bytes made into the text a channel file carries back, piece by piece as they arrive:
// valid UTF-8 stays as it is, and every byte that starts no valid character is read as one
// MacRoman character, exactly as the whole reply would be converted when written at once
// (fw::Text::ToUTF8). A character that a piece's end cuts short waits for the next piece.
#include <string>
#include <string_view>

class ResponseText {
  public:
    // The whole characters so far, as UTF-8; valid until the next call.
    std::string_view Next(std::string_view piece);
    // After the last piece: what was waiting, read byte by byte (it never became a character).
    std::string_view Last();

  private:
    std::string_view Convert(std::string_view whole);
    std::string kept_;   // the start of a character cut short, at most three bytes
    std::string joined_; // the kept bytes and the next piece
    std::string out_;    // a converted part
};
