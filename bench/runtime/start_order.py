#!/usr/bin/env python3
"""Writes runtime/startup/StartOrder.txt: the runtime's own functions that a command-line
"ECHO;x" runs from exec to its reply, in the order they first run, one symbol a line. The build
places them side by side at the front of the executable's code (cmake/CarriedCppLibrary.cmake),
so that the start touches a few pages of code instead of pages all over it.

Run it after the start path changed, on a Release build configured with -DSUITE_START_ORDER=OFF
(valgrind's callgrind counts the calls, and names no function of a build whose start code lies
in a section of its own; nothing is timed):
    python3 bench/runtime/start_order.py [staged TernvaleRT folder of that build]
A list that has gone stale only costs speed: a name no longer there is passed over."""
import glob
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
STAGE = os.environ.get("SUITE_BUILD", os.path.join(HERE, "../../build")) + "/stage/TernvaleRT"
OUT = os.path.join(HERE, "../../runtime/startup/StartOrder.txt")


def main():
    exe = os.path.join(sys.argv[1] if len(sys.argv) > 1 else STAGE, "TernvaleRT")
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        # The first part of the profile ends where the reply is renamed into place.
        subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", "--compress-strings=no",
                        "--compress-pos=no", "--dump-before=renameat", "--dump-before=rename",
                        "--callgrind-out-file=" + os.path.join(folder, "profile"),
                        exe, os.path.join(folder, "reply.txt"), "ECHO;x"],
                       env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(os.path.join(folder, "reply.txt")) as f:
            if f.read() != "x":
                raise SystemExit("the runtime did not answer ECHO;x")
        parts = sorted(glob.glob(os.path.join(folder, "profile.*")))
        if not parts:
            raise SystemExit("the profile has no part that ends at the reply")
        names = []
        seen = set()
        in_exe = unknown = False
        unnamed = 0
        with open(parts[0]) as f:
            for line in f:
                if line.startswith("ob="):
                    in_exe = os.path.realpath(line[3:].strip()) == os.path.realpath(exe)
                    unknown = line.strip() == "ob=???"
                elif line.startswith("fn=") and unknown:
                    unnamed += 1
                elif line.startswith("fn=") and in_exe:
                    name = line[3:].strip()
                    if not re.fullmatch(r"[A-Za-z_][A-Za-z_0-9.$]*", name):
                        continue
                    # A complete constructor or destructor shares its code with the base one,
                    # whose name the section bears: both are listed.
                    for each in (name, re.sub(r"([CD])1E", r"\g<1>2E", name)):
                        if each not in seen:
                            seen.add(each)
                            names.append(each)
    if unnamed > len(names):
        raise SystemExit("%d functions ran in code the profiler cannot name: profile a build configured "
                         "with -DSUITE_START_ORDER=OFF" % unnamed)
    with open(OUT, "w") as f:
        f.write("".join(name + "\n" for name in names))
    print("%d functions written to %s" % (len(names), os.path.relpath(OUT)))


if __name__ == "__main__":
    main()
