/*
 * Last stop for exceptions that escape Guarded callbacks: the application's handler may take one;
 * otherwise it is printed and RequestQuit(1) is called.
 */
#include "framework/core/Guard.h"
#include "framework/core/Application.h"
#include "framework/core/EventLoop.h"
#include <cstdio>
#include <stdexcept>

namespace fw {

static void Report(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Unhandled exception: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Unhandled exception\n");
    }
}

void HandleUnhandledException(std::exception_ptr error) {
    if (auto* app = Application::Current()) {
        // A handler that throws is treated as declining, so the exception is still reported.
        try {
            if (app->Event_UnhandledException(error)) return;
        } catch (...) {
        }
    }
    Report(error);
    RequestQuit(1);
}

} // namespace fw
