#pragma once
// The error a kit operation raises when the platform refuses it (for example a folder
// that cannot be made); a caller that can go on without the item catches it.
#include <stdexcept>
#include <string>

class KitFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
