#pragma once
// The light X11 module (libfwx11clip.so), which works over plain X11 connections of its own, so
// that a program that only reads the clipboard or holds a manager selection never pays for
// starting the desktop toolkit.
namespace fw {

// The module's entry function of that name; null when there is no X11 display (DISPLAY unset)
// or the module or the function is missing.
void* LightX11Entry(const char* name);

} // namespace fw
