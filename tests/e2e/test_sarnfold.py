"""Sarnfold from its stage with a fresh HOME: a record filled and built into an output
folder (template, zipped source, runtime with its permission bits), "Success", the options
file's exact shape after closing, the record after a restart, what "Videos", "Show
Database" and "->" open, a build with a runtime folder missing, source entries zip would not
store whole, application names that would lead out of the output folder, links at the application
folder and in it, and an output folder inside the source."""
import os
import re
import subprocess

import pyatspi

from suite_e2e import check
from tools_e2e import check_special_entries_refused, listing, mode, mouse_click, tool_test

FIELDS = ("SourceFolderEdit", "ApplicationEdit", "OutputFolderEdit")


def zip_entries(path):
    out = subprocess.run(["unzip", "-Z1", path], capture_output=True, text=True, check=True).stdout
    return sorted(out.splitlines())


def make_source(sandbox):
    source = sandbox.folder("my src $x 'q' é")
    os.makedirs(os.path.join(source, "sub"))
    for name, data in (("main.dat", "main"), ("-lead", "lead"), (".hidden", "h"), ("sub/inner", "inner")):
        with open(os.path.join(source, name), "w") as f:
            f.write(data)
    app_file = os.path.join(sandbox.folder("apps"), "My App")
    with open(app_file, "w") as f:
        f.write("app")
    return source, app_file, sandbox.folder("out put")


def check_output(folder, stage_folder):
    app = os.path.join(folder, "My App")
    libs = os.path.join(app, "Skellet Libs")
    check(os.path.isfile(os.path.join(app, "Skellet")), "the template is copied into the application folder")
    check(mode(os.path.join(app, "Skellet")) == mode(os.path.join(stage_folder, "Skellet", "Skellet")),
          "the template's launcher keeps its mode")
    entries = zip_entries(os.path.join(libs, "SkelletData2"))
    check(entries == ["-lead", "main.dat", "sub/", "sub/inner"],
          "SkelletData2 is a zip of the source's entries, hidden top-level ones left out (got %r)" % entries)
    check(not os.path.exists(os.path.join(libs, "SkelletData2.zip")), "no .zip is left behind")
    runtime = os.path.join(stage_folder, "TernvaleRT")
    for name in ("TernvaleRT", "TernvaleRT Libs", "TernvaleRT Resources", "Extensions"):
        target = os.path.join(libs, name)
        check(os.path.exists(target), "%s is copied" % name)
        check(mode(target) == mode(os.path.join(runtime, name)), "%s keeps its permission bits" % name)
    for lib in os.listdir(os.path.join(runtime, "TernvaleRT Libs")):
        check(mode(os.path.join(libs, "TernvaleRT Libs", lib)) == mode(os.path.join(runtime, "TernvaleRT Libs", lib)),
              "TernvaleRT Libs/%s keeps its permission bits" % lib)


def check_options_file(sandbox, source):
    path = os.path.join(sandbox.home, ".config", "Brackwell", "Sarnfold.ini")
    with open(path, "rb") as f:
        data = f.read()
    check(b"\n" not in data and data.startswith(b"\r<Sarnfold>\r"), "the options file has CR line ends")
    check(data.count(b"<Record RecordName=") == 200, "it holds 200 Record elements")
    check(re.search(rb'<Record RecordName="Demo" RecordId="\d+">', data), "the record's name is written")
    check(("<Source>%s</Source>" % source).encode() in data, "the source path is written")
    check(data.endswith(b"</Records>\r</Sarnfold>\r"), "it ends with the end tags")


def check_source_refusals(tool, source):
    """Entries zip would leave out stop the build; hidden top-level ones are not zip's to see."""
    check_special_entries_refused(tool, os.path.join(source, "sub"), "Source Compression Failed")
    hidden = os.path.join(source, ".pipe")
    os.mkfifo(hidden)
    tool.press_with_mouse("BuildBtn")
    tool.expect_message("Success")
    os.remove(hidden)


def check_names_leading_out(tool, sandbox, app_file, output):
    """An Application path ending in ".." or "." writes nothing, in the output folder or
    beside it."""
    parent = sandbox.folder("parent")
    inner = sandbox.folder("parent", "out")
    tool.set_text("OutputFolderEdit", inner)
    for application in (inner + "/..", inner + "/.", inner + "/../"):
        before = listing(parent)
        tool.set_text("ApplicationEdit", application)
        tool.press_with_mouse("BuildBtn")
        tool.expect_message("Cannot Write Output")
        check(listing(parent) == before, "%s leaves the output folder's parent as it was" % application)
    tool.set_text("ApplicationEdit", app_file)
    tool.set_text("OutputFolderEdit", output)


def check_links_in_output(tool, sandbox, output):
    """A link at the application folder or at "Skellet Libs" in it: "Cannot Write Output", the link
    named on standard error, and nothing written in the folder it leads to."""
    app = os.path.join(output, "My App")
    mine = sandbox.folder("mine")
    for name in ("Skellet", "SkelletData2", "TernvaleRT"):
        with open(os.path.join(mine, name), "w") as f:
            f.write("mine")
    for link in (os.path.join(app, "Skellet Libs"), app):
        moved = link + ".built"
        os.rename(link, moved)
        os.symlink(mine, link)
        before = listing(mine)
        tool.press_with_mouse("BuildBtn")
        tool.expect_message("Cannot Write Output")
        check(listing(mine) == before, "nothing is written through the link at %s" % link)
        check('Cannot Write Output: "%s" is a link' % link in tool.stderr_text(), "the link is named on standard error")
        os.remove(link)
        os.rename(moved, link)


def check_output_in_source(tool, source, output):
    """An output folder inside the source is refused at each build, before anything is written."""
    inner = os.path.join(source, "sub")
    tool.set_text("OutputFolderEdit", inner)
    for _ in range(2):
        before = listing(source)
        tool.press_with_mouse("BuildBtn")
        tool.expect_message("Output Folder Inside Source Folder")
        check(listing(source) == before, "nothing is written in the source")
    tool.set_text("OutputFolderEdit", output)


def main():
    with tool_test("Sarnfold", settings=["VideosPage=http://127.0.0.1:9/videos"]) as sandbox:
        stage_folder = os.path.dirname(sandbox.path)
        source, app_file, output = make_source(sandbox)

        tool = sandbox.start()
        tool.check_content_size(788, 637)
        check(tool.record_shown() == "Unused-1", "a first start shows Unused-1")
        tool.set_text("RecordEdit", "Demo")
        check(tool.record_shown() == "Demo", "typing the name renames the record")
        for name, value in zip(FIELDS, (source, app_file, output)):
            tool.set_text(name, value)
        tool.press_with_mouse("BuildBtn")
        tool.expect_message("Success")
        check_output(output, stage_folder)
        check_source_refusals(tool, source)
        check_names_leading_out(tool, sandbox, app_file, output)
        check_links_in_output(tool, sandbox, output)
        check_output_in_source(tool, source, output)

        tool.press("VideosBtn")
        check(sandbox.opened(1)[-1:] == ["http://127.0.0.1:9/videos"], "Videos opens the videos page")
        tool.press("DatabaseBtn")
        opened = sandbox.opened(2)
        check(opened[-1:] == [os.path.join(sandbox.home, ".config", "Brackwell")],
              "Show Database opens the options folder (got %r)" % opened[-1:])
        mouse_click(tool.control("GotoBuild"))
        check(sandbox.opened(3)[-1:] == [output], "-> opens the output folder")

        check(tool.close() == 0, "closing the window ends the program with exit code 0")
        check_options_file(sandbox, source)

        os.rename(os.path.join(stage_folder, "TernvaleRT", "Extensions"), os.path.join(sandbox.root, "Extensions"))
        tool = sandbox.start()
        check(tool.record_shown() == "Demo", "after a restart the record is still there")
        check([tool.text(n) for n in FIELDS] == [source, app_file, output], "with its three paths")
        tool.press_with_mouse("BuildBtn")
        extensions = os.path.join(stage_folder, "TernvaleRT", "Extensions")
        tool.expect_message('Cannot Copy TernvaleRT Extensions\n\ncannot copy "%s": No such file or directory'
                            % extensions)
        check(tool.control("BuildBtn").getState().contains(pyatspi.STATE_ENABLED),
              "the Build button is enabled again")
        check(tool.close() == 0, "the tool closes")


if __name__ == "__main__":
    main()
