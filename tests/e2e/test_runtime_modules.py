"""TernvaleRT carries the framework core and the C++ library in its executable. The modules it
loads from "TernvaleRT Libs" (the display backend, the HTTP backend, the clipboard reader, the
shell plug-in) name neither libfwcore.so nor libstdc++.so and bind to the executable's copies:
a module that brought libfwcore.so along would run a second framework (its own application,
timers and queues) beside the program's. A keep-running runtime answers an HTTPGET, shows its
control window and scans the clipboard; its memory map then holds each module and no
libfwcore.so. (The system's C++ library may still come in with the display's own libraries, a
graphics driver among them; their references bind to the executable's exported copy.)

The executable finds its modules in "<its file name> Libs", else in "TernvaleRT Libs", else in
"Libs" beside it (a link to a folder serves as the folder): a renamed copy, one named too long
for its own folder and a link under another name still answer an HTTPGET from the command line;
without any of those folders the runtime still answers, with the HTTP backend reported missing.
A keep-running runtime whose executable is removed or replaced still loads its modules from the
folder it started in."""
import os
import re
import shutil
import subprocess
import sys

from runtime_e2e import Runtime, check, read, wait_for, wait_for_file, write

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../support"))
from clipboard_chunked_owner import PieceOwner  # noqa: E402
from service_server import ServiceServer

MODULES = ("libfwgtk.so", "libfwhttp.so", "libfwx11clip.so", "libfwshell.so")
HOST_LIBRARIES = ("libfwcore.so", "libstdc++.so")


def ask(rt, request):
    """Writes a request into the control file and waits for its response."""
    write(rt.control, "REQUEST:" + request)

    def answered():
        text = read(rt.control)
        return text if text and text.startswith("RESPONSE:") else None
    text = wait_for(answered)
    check(text is not None, "%r is answered through the control file" % request)
    os.remove(rt.control)
    return text[len("RESPONSE:"):]


def mapped_files(pid):
    with open("/proc/%d/maps" % pid) as f:
        return {line.split(None, 5)[5].strip() for line in f if len(line.split(None, 5)) == 6}


def needed(path):
    """The libraries an ELF file names for the loader."""
    out = subprocess.run(["readelf", "-dW", path], capture_output=True, text=True, check=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def names_no_host_library():
    rt = Runtime()
    try:
        libs = os.path.join(rt.folder, "TernvaleRT Libs")
        for path in [rt.exe] + [os.path.join(libs, name) for name in MODULES]:
            named = [lib for lib in needed(path) if lib.startswith(HOST_LIBRARIES)]
            check(not named, "%s names neither the framework core nor the C++ library: %r"
                  % (os.path.basename(path), named))
    finally:
        rt.cleanup()


def modules_work_with_one_core(server):
    rt = Runtime()
    try:
        rt.start_keeping_running()
        check(ask(rt, "HTTPGET;%s/email_read.php;10" % server.base) == server.state.email_reply,
              "HTTPGET answers through the HTTP backend")
        check(ask(rt, "WINDOWSHOWTITLE;Modules") == "Done", "the control window is shown")
        libs = os.path.join(os.path.realpath(rt.folder), "TernvaleRT Libs")
        wanted = [os.path.join(libs, name) for name in ("libfwgtk.so", "libfwhttp.so", "libfwx11clip.so")]
        check(wait_for(lambda: all(path in mapped_files(rt.proc.pid) for path in wanted)),
              "the runtime loaded its display backend, HTTP backend and clipboard reader from its Libs folder")
        cores = sorted(path for path in mapped_files(rt.proc.pid)
                       if os.path.basename(path).startswith("libfwcore.so"))
        check(not cores, "no second framework core is loaded beside the executable's: %r" % cores)
        glibs = sorted(path for path in mapped_files(rt.proc.pid)
                       if os.path.basename(path).startswith("libglib-2.0.so"))
        check(len(glibs) == 1, "the core, the toolkit and the HTTP backend share one GLib: %r" % glibs)
        write(rt.control, "REQUEST:QUIT")
        check(rt.wait() == 0, "QUIT ends the runtime")
    finally:
        rt.cleanup()


def finds_its_libs_folder(server):
    long_name = "L" * 255
    # (what is done to the staged folder, the name the runtime is started as, the reply expected)
    table = [
        ("renamed", "Renamed", server.state.email_reply),
        ("renamed", long_name, server.state.email_reply),
        ("linked", "Linked", server.state.email_reply),
        ("own folder", "Own", server.state.email_reply),
        ("Libs", "TernvaleRT", server.state.email_reply),
        ("linked folder", "TernvaleRT", server.state.email_reply),
        ("no folder", "TernvaleRT", ""),
    ]
    for change, name, expected in table:
        rt = Runtime()
        try:
            libs = os.path.join(rt.folder, "TernvaleRT Libs")
            exe = os.path.join(rt.folder, name)
            if change == "renamed":
                os.rename(rt.exe, exe)
            elif change == "linked":
                os.symlink(rt.exe, exe)
            elif change == "own folder":
                os.rename(rt.exe, exe)
                os.rename(libs, os.path.join(rt.folder, "Own Libs"))
            elif change == "Libs":
                os.rename(libs, os.path.join(rt.folder, "Libs"))
            elif change == "linked folder":
                os.rename(libs, os.path.join(rt.root, "Elsewhere"))
                os.symlink(os.path.join(rt.root, "Elsewhere"), libs)
            elif change == "no folder":
                os.rename(libs, os.path.join(rt.folder, "Elsewhere"))
            rt.exe = exe
            reply = os.path.join(rt.root, "reply.txt")
            rt.display = False
            code = rt.run([reply, "HTTPGET;%s/email_read.php;10" % server.base])
            case = "%s (%s)" % (change, name[:20])
            check(code == 0 and read(reply) == expected,
                  "%s: HTTPGET answers %r (got %r, exit %r)" % (case, expected, read(reply), code))
            if not expected:
                check("libfwhttp.so" in rt.stderr, "%s: the missing HTTP backend is reported" % case)
        finally:
            rt.cleanup()


def finds_its_libs_after_its_file_goes(server):
    # An install replaced or removed while the runtime keeps running: the modules it had not
    # loaded yet still come from the folder it started in.
    for change in ("removed", "replaced"):
        rt = Runtime(display=False)
        try:
            rt.start_keeping_running()
            if change == "removed":
                os.remove(rt.exe)
            else:
                shutil.copy2(rt.exe, rt.exe + ".new")
                os.replace(rt.exe + ".new", rt.exe)
            check(ask(rt, "HTTPGET;%s/email_read.php;10" % server.base) == server.state.email_reply,
                  "with its executable %s, the runtime loads its HTTP backend" % change)
            write(rt.control, "REQUEST:QUIT")
            check(rt.wait() == 0, "QUIT ends the runtime")
        finally:
            rt.cleanup()


def broken_maths_library_is_said(server):
    """A maths library without its functions first on the library path: the display backend, which
    names it, cannot be loaded when a clipboard request is to be answered, and that is said once on
    standard error, however many scans try. With no way to place its reply, the clipboard's request
    is left with its owner, said once, and never carried out; the runtime serves its control file
    and ends on QUIT."""
    rt = Runtime()
    try:
        folder = os.path.join(rt.root, "broken")
        os.mkdir(folder)
        source = os.path.join(folder, "empty.c")
        with open(source, "w") as f:
            f.write("int not_the_maths_library;\n")
        subprocess.run(["cc", "-shared", "-fPIC", "-Wl,-soname,libm.so.6", "-o", os.path.join(folder, "libm.so.6"),
                        source], check=True, timeout=120)
        write(rt.control, "REQUEST:RUNUNTILQUIT")
        rt.start(env={"LD_LIBRARY_PATH": folder})
        check(wait_for_file(rt.control, "RESPONSE:") == "RESPONSE:Done", "the runtime keeps running")
        server.state.take()
        request = "REQUEST:HTTPGET;%s/email_read.php;5" % server.base
        owner = PieceOwner({"UTF8_STRING": request.encode()})
        try:
            check(wait_for(lambda: len([w for _, w in owner.log if w == "UTF8_STRING"]) >= 2),
                  "the runtime reads the clipboard request at its scans")
        finally:
            owner.close()
        check(ask(rt, "ECHO;scanned") == "scanned" and ask(rt, "ECHO;again") == "again",
              "with a broken maths library, the control file is answered at every scan")
        check(not server.state.take(), "the clipboard's request, which no reply could reach, is not carried out")
        write(rt.control, "REQUEST:QUIT")
        check(rt.wait() == 0, "QUIT ends the runtime")
        lines = [line for line in rt.stderr.splitlines() if "libfwgtk.so could not be loaded: " in line]
        check(len(lines) == 1 and lines[0].startswith("TernvaleRT: ") and "undefined symbol" in lines[0],
              "the display backend that cannot be loaded is said once, with the reason (got %r)" % rt.stderr)
        left = [line for line in rt.stderr.splitlines() if "content is left with its owner: " in line]
        check(len(left) == 1 and "no display backend" in left[0],
              "the clipboard's request left with its owner is said once (got %r)" % rt.stderr)
    finally:
        rt.cleanup()


def main():
    if not os.environ.get("DISPLAY"):
        print("skip: the display backend and the clipboard reader need a display", flush=True)
        return
    server = ServiceServer()
    try:
        names_no_host_library()
        modules_work_with_one_core(server)
        finds_its_libs_folder(server)
        finds_its_libs_after_its_file_goes(server)
        broken_maths_library_is_said(server)
    finally:
        server.close()
    print("ok", flush=True)


if __name__ == "__main__":
    main()
