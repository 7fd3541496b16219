"""Hello as a screen reader meets it: its one window's controls named, no internal name read
out, and its menus opened with Alt and their letter."""
from a11y_e2e import audit, check_menus_open_with_alt, identifiers
from suite_e2e import ProgramWindow, copy_stage


def main():
    hello = ProgramWindow("Hello", copy_stage("Hello"))
    try:
        audit(hello.frame, "the Hello window", identifiers(hello.app))
        check_menus_open_with_alt(hello.frame, hello.wid, [("f", "File"), ("e", "Edit")])
        print("PASS")
    finally:
        hello.kill()


if __name__ == "__main__":
    main()
