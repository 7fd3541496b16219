"""Galdeck from its stage with a fresh HOME: a record filled and built with the stand-in
appimagetool (the AppDir byte for byte, the AppImage and the command line the tool got,
desktop-file-validate on the entry), a line break in each field, an executable in a sub-folder
(its AppRun run) and one outside the source, the icon and appimagetool inside the AppDir a build
replaces and a link in its place, an output folder inside the source, source entries the AppDir
copy cannot reproduce, a help text, the appimagetool picker cancelled (its message, then the
download page through a stand-in xdg-open), and the options file."""
import os
import re
import shutil
import subprocess

from suite_e2e import PATIENCE, check, fail, find, find_all, wait_until
from tools_e2e import check_special_entries_refused, listing, mode, mouse_click, read, tool_test

SUPPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support")
DOWNLOAD_PAGE = "http://127.0.0.1:9/appimagetool"


def make_project(sandbox):
    source = sandbox.folder("my src 'q'")
    os.makedirs(os.path.join(source, "lib"))
    with open(os.path.join(source, "lib", "data.txt"), "w") as f:
        f.write("data")
    executable = os.path.join(source, "run-app")
    with open(executable, "w") as f:
        f.write("#!/bin/sh\necho ran\n")
    os.chmod(executable, 0o755)
    icon = os.path.join(sandbox.folder("icons"), "app.png")
    with open(icon, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\nnot a real image")
    tool = os.path.join(sandbox.folder("tools"), "appimagetool-x86_64.AppImage")
    shutil.copy(os.path.join(SUPPORT, "appimagetool-x86_64.AppImage"), tool)
    os.chmod(tool, 0o755)
    return {"SourceFolderEdit": source, "ExecutableEdit": executable, "OutputFolderEdit": sandbox.folder("out"),
            "ApplicationNameEdit": "My App", "ApplicationIconEdit": icon, "AppImageNameEdit": "My-App.AppImage",
            "AppImageToolEdit": tool}


def set_category(tool, text):
    combo = tool.control("CategoryEdit")
    entry = next((n for n in find_all(combo, "text")), None)
    if entry is None:
        fail("the category combo box has a text entry")
    entry.queryEditableText().setTextContents(text)
    check(wait_until(lambda: combo.name == text or entry.queryText().getText(0, -1) == text) is not None,
          "the category reads %r" % text)


def check_appdir(fields, sandbox):
    appdir = os.path.join(fields["OutputFolderEdit"], "My-App.AppDir")
    entry = os.path.join(appdir, "My App.desktop")
    expected_entry = ("[Desktop Entry]\nName=My App\nExec=\"%s\"\nIcon=app\nType=Application\n"
                      "Categories=Utility;\n" % fields["ExecutableEdit"]).encode()
    check(read(entry) == expected_entry, "the desktop entry's six lines (got %r)" % read(entry))
    expected_run = (b'#!/bin/bash\nSELF=$(readlink -f "$0")\nHERE=${SELF%/*}\n'
                    b'EXEC="${HERE}/usr/bin/run-app"\nexec "${EXEC}"\n')
    check(read(os.path.join(appdir, "AppRun")) == expected_run, "AppRun's five lines")
    check(mode(entry) & 0o111 == 0o111 and mode(os.path.join(appdir, "AppRun")) & 0o111 == 0o111,
          "both are executable for everyone")
    check(read(os.path.join(appdir, "usr", "bin", "lib", "data.txt")) == b"data", "usr/bin holds the source")
    check(mode(os.path.join(appdir, "usr", "bin", "run-app")) == 0o755, "with the executable's mode")
    check(read(os.path.join(appdir, "app.png")) == read(fields["ApplicationIconEdit"]), "the icon is copied")
    check(sorted(os.listdir(appdir)) == ["AppRun", "My App.desktop", "app.png", "usr"], "nothing else at the root")
    image = os.path.join(fields["OutputFolderEdit"], "My-App.AppImage")
    check(read(image).startswith(b"STAND-IN APPIMAGE\nsigned=0\n"), "the AppImage lies beside the AppDir")
    # The tool writes into a folder of the build's own, reached through the folder Galdeck holds
    # open; the AppImage is renamed into place after it.
    logged = read(sandbox.extra_env["APPIMAGETOOL_LOG"]).decode().split("\n")
    check(logged[:2] == ["ARCH=x86_64", appdir] and logged[3:] == ["--end--", ""]
          and re.fullmatch(r"/proc/\d+/fd/\d+/My-App\.AppImage", logged[2]) is not None,
          "appimagetool got ARCH=x86_64, the AppDir and the AppImage's name in a folder of the build (got %r)" % logged)
    check(sorted(os.listdir(fields["OutputFolderEdit"])) == ["My-App.AppDir", "My-App.AppImage"],
          "nothing else is left in the output folder")
    validate = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
    check(validate.returncode == 0 and "error" not in validate.stdout + validate.stderr,
          "desktop-file-validate finds no error (%s)" % (validate.stdout + validate.stderr).strip())


def check_picker_cancel(tool, sandbox):
    before = len(sandbox.opened(0))
    tool.press_with_mouse("SelectAppImageToolBtn")
    chooser = wait_until(lambda: next((n for n in find_all(tool.app, "file chooser")), None))
    check(chooser is not None, "the file chooser opens")
    cancel = find(chooser, role="push button", name="Cancel", timeout=PATIENCE)
    check(cancel is not None, "it has a Cancel button")
    mouse_click(cancel)
    tool.expect_message("appimagetool-x86_64.AppImage Not Found\n\nDownload appimagetool to your computer, set "
                        "Execute flag in Properties, then select the executable.")
    check(sandbox.opened(before + 1)[-1:] == [DOWNLOAD_PAGE], "then the download page opens")


def check_refused(tool, name, value, message, watched):
    """Builds with the field set to value: the message alone, and nothing written in the watched
    folders."""
    before = [listing(folder) for folder in watched]
    tool.set_text(name, value)
    tool.press_with_mouse("BuildBtn")
    tool.expect_message(message)
    check([listing(folder) for folder in watched] == before, "%s: nothing is written" % message.split("\n")[0])


def check_line_breaks(tool, fields, sandbox):
    """A line break in any name or path field is refused before anything is written, also where
    the entry of that name exists."""
    source = fields["SourceFolderEdit"]
    broken = {"SourceFolderEdit": sandbox.folder("src\nb"), "OutputFolderEdit": sandbox.folder("out\nput"),
              "ApplicationNameEdit": "My\nApp", "AppImageNameEdit": "x\ny.AppImage"}
    for name, path in (("ExecutableEdit", os.path.join(source, "run\napp")),
                       ("ApplicationIconEdit", os.path.join(sandbox.root, "icons", "ic\non.png")),
                       ("AppImageToolEdit", os.path.join(sandbox.root, "tools", "app\nimagetool-x86_64.AppImage"))):
        shutil.copy(fields[name], path)
        broken[name] = path
    messages = {"SourceFolderEdit": "Source Folder Missing", "ExecutableEdit": "Executable File Missing",
                "OutputFolderEdit": "Output Folder Missing", "ApplicationNameEdit": "Invalid Application Name",
                "ApplicationIconEdit": "Application Icon File Missing", "AppImageNameEdit": "Invalid AppImage Name",
                "AppImageToolEdit": "AppImageTool Missing"}
    watched = (fields["OutputFolderEdit"], broken["OutputFolderEdit"])
    for name, value in broken.items():
        check_refused(tool, name, value, messages[name], watched)
        tool.set_text(name, fields[name])
    set_category(tool, "Utility\nExec=x")
    tool.press_with_mouse("BuildBtn")
    tool.expect_message("Invalid Category")
    set_category(tool, "Utility")
    os.remove(broken["ExecutableEdit"])


def check_executable_place(tool, fields, sandbox):
    """AppRun starts an executable from a sub-folder of the source; one outside it is refused."""
    source = fields["SourceFolderEdit"]
    sub = os.path.join(source, "bin2")
    os.makedirs(sub)
    executable = os.path.join(sub, "app")
    ran = os.path.join(sandbox.root, "ran")
    with open(executable, "w") as f:
        f.write("#!/bin/sh\necho started > '%s'\n" % ran)
    os.chmod(executable, 0o755)
    tool.set_text("ExecutableEdit", executable)
    tool.press_with_mouse("BuildBtn")
    tool.expect_message("Build Completed")
    apprun = os.path.join(fields["OutputFolderEdit"], "My-App.AppDir", "AppRun")
    result = subprocess.run([apprun], capture_output=True, timeout=30)
    check(result.returncode == 0 and read(ran) == b"started\n",
          "AppRun starts usr/bin/bin2/app (exit code %d)" % result.returncode)
    outside = os.path.join(sandbox.root, "icons", "outside-app")
    shutil.copy(executable, outside)
    check_refused(tool, "ExecutableEdit", outside, "Executable Outside Source Folder", (fields["OutputFolderEdit"],))
    tool.set_text("ExecutableEdit", fields["ExecutableEdit"])
    shutil.rmtree(sub)


def check_old_appdir_inputs(tool, fields, sandbox):
    """The icon or appimagetool inside the AppDir a build replaces: refused, named and kept."""
    appdir = os.path.join(fields["OutputFolderEdit"], "My-App.AppDir")
    for name, file_name, field in (("ApplicationIconEdit", "kept.png", "Application Icon"),
                                   ("AppImageToolEdit", "appimagetool-x86_64.AppImage", "AppImageTool")):
        inside = os.path.join(appdir, file_name)
        shutil.copy(fields[name], inside)
        check_refused(tool, name, inside, "%s Inside AppDir\n\n%s" % (field, inside), (fields["OutputFolderEdit"],))
        check(os.path.isfile(inside), "the %s inside the old AppDir is kept" % field)
        tool.set_text(name, fields[name])
    # A link in the AppDir's place is replaced; the folder it leads to is left as it was.
    mine = sandbox.folder("mine")
    with open(os.path.join(mine, "notes"), "w") as f:
        f.write("mine")
    shutil.rmtree(appdir)
    os.symlink(mine, appdir)
    tool.press_with_mouse("BuildBtn")
    tool.expect_message("Build Completed")
    check(not os.path.islink(appdir) and os.path.isfile(os.path.join(appdir, "AppRun")), "the link is replaced")
    check(os.listdir(mine) == ["notes"] and read(os.path.join(mine, "notes")) == b"mine",
          "the folder the link led to is untouched")


def check_output_in_source(tool, fields):
    """An output folder inside the source is refused at each build, nothing written."""
    inner = os.path.join(fields["SourceFolderEdit"], "lib")
    for _ in range(2):
        check_refused(tool, "OutputFolderEdit", inner, "Output Folder Inside Source Folder",
                      (fields["SourceFolderEdit"],))
    tool.set_text("OutputFolderEdit", fields["OutputFolderEdit"])


def main():
    with tool_test("Galdeck", settings=["AppImageToolDownloadPage=%s" % DOWNLOAD_PAGE]) as sandbox:
        sandbox.extra_env["APPIMAGETOOL_LOG"] = os.path.join(sandbox.root, "appimagetool.log")
        fields = make_project(sandbox)
        tool = sandbox.start()
        tool.check_content_size(788, 323)
        check(tool.record_shown() == "Unused-1", "a first start shows Unused-1")
        tool.set_text("RecordEdit", "Demo")
        for name, value in fields.items():
            tool.set_text(name, value)
        set_category(tool, "Utility")
        tool.press_with_mouse("BuildBtn")
        tool.expect_message("Build Completed")
        check_appdir(fields, sandbox)
        check_line_breaks(tool, fields, sandbox)
        check_executable_place(tool, fields, sandbox)
        check_old_appdir_inputs(tool, fields, sandbox)
        check_output_in_source(tool, fields)
        check_special_entries_refused(tool, os.path.join(fields["SourceFolderEdit"], "lib"),
                                      "Cannot Create bin folder.")

        mouse_click(tool.control("SourceHelp"))
        tool.expect_message("Source Folder\n\nSelect a folder containing the main executable plus all supporting "
                            "files and folders.")
        check_picker_cancel(tool, sandbox)
        check(tool.text("AppImageToolEdit") == fields["AppImageToolEdit"], "the appimagetool path is kept")

        tool.set_text("AppImageNameEdit", "Edited.AppImage")
        check(tool.quit_with_ctrl_q() == 0, "Ctrl+Q ends the program with exit code 0")
        data = read(os.path.join(sandbox.home, ".config", "Brackwell", "Galdeck.ini"))
        check(b"\n" not in data and data.startswith(b"\r<Galdeck>\r<DesktopDropRecord>0</DesktopDropRecord>\r"
                                                    b"<AppImageTool>"), "the options file's head")
        check(data.count(b"<Record RecordName=") == 200, "it holds 200 records")
        check(re.search(rb'<Record RecordName="Demo" RecordId="\d+">\r\t\t<Source>', data) and b"<Category>Utility</Category>" in data,
              "the record is written")
        check(b"<AppImageName>Edited.AppImage</AppImageName>" in data, "with the edit made just before quitting")


if __name__ == "__main__":
    main()
