// Fuzz target for the password envelope: the whole input is an envelope read with a password,
// through the tree's reader and through the byte-level decryptor. An input that reaches key
// derivation costs the iteration count its header gives (up to two million rounds), so this
// target runs on its own, with a timeout that fits those inputs, and leaves
// the parser's target to the parser.
#include "tests/fuzz/FuzzSilence.h"
#include "xml/PasswordEnvelope.h"
#include "xml/ZuXML.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceMessages();
    const std::string input(reinterpret_cast<const char*>(data), size);
    ZuXML root;
    root.Init();
    root.fPassword = "pw";
    fw::Text text = fw::Text::FromBytes(input);
    root.ReadEncryptedStr(text);
    std::string plain;
    xmlbytes::DecryptBytes(input, "pw", plain);
    return 0;
}
