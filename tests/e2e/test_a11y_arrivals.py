"""Each Tab is one arrival for a screen reader, in the console and in both builder tools from
a fresh start: the new control's focus events with none of its own selection or caret events
between them, and its name there with its first focus event. Prints what a screen reader
says on each tool's first walk round the window (name, role, value)."""
import shutil
import subprocess

from a11y_arrivals import ListenerLog, tab_walk
from suite_e2e import ProgramWindow, check
from test_console import COPIES, console_copy
from tools_e2e import tool_test

# More than any of the windows has Tab stops: the walk ends when it comes round.
STOPS = 30


def walk(listener, window):
    said = tab_walk(listener, window, STOPS, window.program)
    print("%s, first Tab walk:" % window.program)
    for name, role, value in said:
        print("  %s %s%s" % (name, role, "" if value is None else " %r" % value))
    return said


def main():
    # A key held down by a busy machine between its press and its release would repeat, and
    # one press would move twice: this display repeats no key.
    subprocess.run(["xset", "r", "off"], check=True)
    listener = ListenerLog()
    check(listener.ready, "the listener is on the accessibility bus")
    try:
        for program in ("Galdeck", "Sarnfold"):
            with tool_test(program) as sandbox:
                walk(listener, sandbox.start())
        console = ProgramWindow("Ferrowind", console_copy(with_runtime=False))
        try:
            walk(listener, console)
        finally:
            console.kill()
            for root in COPIES:
                shutil.rmtree(root, ignore_errors=True)
    finally:
        listener.stop()
    print("PASS")


if __name__ == "__main__":
    main()
