#pragma once
// Program settings: built-in defaults overridden by an optional key=value file beside the
// program, named after the program followed by ".conf" (for example "TernvaleRT.conf").
// Blank lines and lines starting with "#" are ignored; keys and values are trimmed.
#include "framework/core/Text.h"
#include <map>
#include <string>

namespace fw {

class Settings {
  public:
    // The settings of the running program (read once, on first use).
    static Settings& Program();
    // Reads a settings file (missing file: no overrides).
    explicit Settings(const Text& filePath);
    Settings() = default;

    Text Get(const std::string& key, const Text& defaultValue) const;
    bool Has(const std::string& key) const { return values_.count(key) != 0; }
    void Set(const std::string& key, const Text& value) { values_[key] = value; }  // tests

  private:
    std::map<std::string, Text> values_;
};

} // namespace fw
