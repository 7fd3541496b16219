// A module bound to the program that loads it: it throws, catches what the program throws
// through it, computes with the maths library and writes to the standard output stream.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace {

struct CountsUnwinding {
    int& count;
    ~CountsUnwinding() { ++count; }
};

} // namespace

extern "C" {

void probe_throw(const char* what) {
    throw std::out_of_range(what);
}

// Calls back into the program, which throws through a frame of this module that has a
// destructor to run; writes what was caught into `caught` ("" when nothing was).
void probe_catch(void (*callback)(), int* unwound, char* caught, std::size_t size) {
    std::snprintf(caught, size, "%s", "");
    try {
        CountsUnwinding guard{*unwound};
        callback();
    } catch (const std::logic_error& e) {
        std::snprintf(caught, size, "%s", e.what());
    }
}

double probe_sin(double x) {
    return std::sin(x);
}

void probe_write(const char* text) {
    std::cout << text << std::flush;
}
}
