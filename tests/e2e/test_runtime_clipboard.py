"""TernvaleRT's clipboard carriers, read back as other programs read them: the "REQUEST:"
text, raw "TVRI" data answered as "TVRO" with the text and picture put back, the UTF-16
hexadecimal conversions, and a "REQUESTFILE:" text answered once."""
from suite_e2e import PATIENCE, window_id
from runtime_e2e import (RAW_PREFIX, ClipboardOwner, Runtime, check, clip_get, clip_set_text, clip_targets, clip_text,
                         png_1x1, read, run_cases, wait_for, wait_for_file, write)

RT = None  # one runtime, kept running for all cases


def answered(expected, timeout=PATIENCE):
    return wait_for(lambda: clip_text() == expected, timeout)


def text_request():
    clip_set_text("REQUEST:ECHO;from the clipboard")
    check(answered("RESPONSE:from the clipboard"), "a REQUEST: text is answered with RESPONSE: and the reply")
    clip_set_text("request:echo;lower")
    check(answered("RESPONSE:lower"), "the envelope's letter case does not matter")


def raw_request():
    picture = png_1x1()
    owner = ClipboardOwner({"UTF8_STRING": b"kept text", "image/png": picture,
                            RAW_PREFIX + "TVRI": b"ECHO;raw \x8e"})  # 0x8E: "é" in MacRoman
    try:
        reply = wait_for(lambda: clip_get(RAW_PREFIX + "TVRO"))
        check(reply == b"raw \x8e", "raw TVRI data is answered with TVRO data holding the reply (got %r)" % reply)
        check(clip_text() == "kept text", "the clipboard's text is put back")
        check(clip_get("image/png") == picture, "and its picture")
        check(RAW_PREFIX + "TVRI" not in clip_targets(), "the TVRI data is gone")
    finally:
        owner.close()


def raw_request_while_another_program_copies():
    """Another program takes the clipboard while the runtime reads the TVRI owner's text: the
    answer built from the older content does not replace the newer."""
    newer = []
    older = ClipboardOwner({RAW_PREFIX + "TVRI": b"ECHO;late", "UTF8_STRING": b"older text"},
                           on_asked={"UTF8_STRING": lambda: newer.append(ClipboardOwner({"UTF8_STRING": b"newer"}))})
    try:
        check(wait_for(lambda: newer), "the other program takes the clipboard during the runtime's look")
        write(RT.control, "REQUEST:ECHO;after")
        check(wait_for_file(RT.control, "RESPONSE:") == "RESPONSE:after", "the look is over")
        check(not newer[0].lost.is_set() and clip_text() == "newer",
              "the other program keeps its clipboard (it holds %r)" % clip_text())
    finally:
        older.close()
        for owner in newer:
            owner.close()
        clip_set_text("")


def hexadecimal_conversions():
    for request, expected in [("UNICODETOHEX:A\U0001F600", "RESPONSE:41003DD800DE"),
                              ("UNICODEFROMHEX:41003DD800DE", "RESPONSE:A\U0001F600"),
                              ("unicodetohex:", "RESPONSE:")]:
        clip_set_text(request)
        check(answered(expected), "%r gives %r" % (request, expected))


def request_file_text():
    local = RT.path("ternvalecontrol.txt")
    clip_set_text("REQUESTFILE:ECHO;into the file")
    check(wait_for_file(local, "into the file") == "into the file", "a REQUESTFILE: text is answered into ternvalecontrol.txt")
    check(answered("RESPONSE:into the file"), "and the clipboard then holds the reply, so it is answered once")


def debug_command_window():
    clip_set_text("Debug:CommandWindow")
    check(window_id("Ternvale Debugger", RT.proc.pid) is not None, "Debug:CommandWindow opens the debug command window")
    clip_set_text("")


if __name__ == "__main__":
    RT = Runtime()
    try:
        clip_set_text("")
        RT.start_keeping_running()
        run_cases([
            ("clipboard text", text_request),
            ("raw clipboard data", raw_request),
            ("raw clipboard data while another program copies", raw_request_while_another_program_copies),
            ("UTF-16 hexadecimal conversions", hexadecimal_conversions),
            ("REQUESTFILE: on the clipboard", request_file_text),
            ("the debug command window", debug_command_window),
        ])
        write(RT.control, "REQUEST:QUIT")
        check(RT.wait() == 0, "QUIT ends the runtime")
    finally:
        RT.cleanup()
