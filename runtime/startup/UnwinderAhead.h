#pragma once
// The shared unwinder (libgcc_s.so.1): every module here names it and the C library opens it to
// cancel a thread. The runtime's executable opens it on its first exception
// (runtime/startup/UnwinderOnDemand.cpp).
inline constexpr const char* kUnwinderLibrary = "libgcc_s.so.1";

// Opens the unwinder now, ahead of any exception, before the runtime reads input that may be
// large (control files and the clipboard, up to 16 MiB each). An exception thrown because
// memory ran out (std::bad_alloc) is then caught as any other, where opening the library at
// that exception could fail for want of memory and end the program. A library that cannot be
// opened here is reported at the first exception. Where the program names the library itself,
// this only counts one more use of it.
void OpenUnwinderAhead();
