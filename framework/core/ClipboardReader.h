#pragma once
// The C entry table of the light clipboard reader (libfwx11clip.so, entry function
// "fw_x11clip_entry"). It reads the clipboard over a plain X11 connection, so a program that
// only looks at the clipboard never pays for starting the desktop toolkit.
#include <stddef.h>

extern "C" {
struct FwClipboardReaderTable {
    int version; // 1
    // 1 when the reader could connect to the display.
    int (*available)(void);
    // The clipboard's targets, as a malloc'ed block of NUL-terminated names; -1 on failure.
    int (*targets)(char** names, size_t* length);
    // The content for a target, malloc'ed; returns 0 when there is none, 1 when read.
    int (*read)(const char* target, char** data, size_t* length);
    void (*release)(char* block);
};
typedef const FwClipboardReaderTable* (*FwClipboardReaderEntry)(void);
}
