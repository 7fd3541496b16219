#!/usr/bin/env python3
"""Writes framework/core/CaseMapTables.h: the simple upper- and lower-case mappings of every
code point, taken from the system's GLib (the library the framework's case rules followed
before it had tables of its own), as runs of code points that map by the same offset.

Usage: python3 scripts/make_case_tables.py > framework/core/CaseMapTables.h
The framework's tests compare the tables with GLib for every code point."""
import ctypes

glib = ctypes.CDLL("libglib-2.0.so.0")
for name in ("g_unichar_toupper", "g_unichar_tolower"):
    getattr(glib, name).restype = ctypes.c_uint32
    getattr(glib, name).argtypes = [ctypes.c_uint32]


def runs(mapping):
    """(first, last, stride, offset): first, first+stride, ... last map to themselves plus offset."""
    changed = [cp for cp in range(0x110000) if mapping(cp) != cp]
    out = []
    for cp in changed:
        offset = mapping(cp) - cp
        if out:
            first, last, stride, off = out[-1]
            step = cp - last
            if off == offset and ((first == last and step in (1, 2)) or (first != last and step == stride)):
                out[-1] = (first, cp, step, off)
                continue
        out.append((cp, cp, 1, offset))
    return out


def table(name, mapping):
    lines = ["inline constexpr CaseRun %s[] = {" % name]
    for first, last, stride, offset in runs(mapping):
        lines.append("    {0x%05X, 0x%05X, %d, %d}," % (first, last, stride, offset))
    lines.append("};")
    return "\n".join(lines)


print("#pragma once")
print("// Made by scripts/make_case_tables.py; do not edit by hand.")
print("#include <cstdint>")
print()
print("namespace fw::casemap {")
print()
print("// first, first + stride, ... up to last map to the code point plus offset.")
print("struct CaseRun {")
print("    uint32_t first;")
print("    uint32_t last;")
print("    uint32_t stride;")
print("    int32_t offset;")
print("};")
print()
print(table("kUpperRuns", glib.g_unichar_toupper))
print()
print(table("kLowerRuns", glib.g_unichar_tolower))
print()
print("} // namespace fw::casemap")
