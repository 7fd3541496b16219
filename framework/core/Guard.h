#pragma once
// Every callback from the event loop runs inside Guarded(): no C++ exception crosses a
// C frame of the toolkit; an escaping exception goes to the application's handler.
#include <exception>
#include <stdexcept>
#include <utility>

namespace fw {

void HandleUnhandledException(std::exception_ptr error);

template <class F> void Guarded(F&& f) noexcept {
    try {
        std::forward<F>(f)();
    } catch (...) {
        HandleUnhandledException(std::current_exception());
    }
}

// Thrown for a nil object: the framework's equivalent of a null dereference.
struct NilObjectException : std::exception {
    const char* what() const noexcept override { return "NilObjectException"; }
};

// Thrown for an index outside a list or an array.
struct OutOfBoundsException : std::out_of_range {
    OutOfBoundsException() : std::out_of_range("OutOfBoundsException") {}
};

} // namespace fw
