"""A copy of the staged TernvaleRT for the cloud benchmarks: its services pointed at a local
stand-in, its shared folder and HOME in a scratch folder, and no display."""
import os
import shutil

BUILD = os.environ.get("SUITE_BUILD", os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../build"))


def copy_runtime(root, cloud_host):
    """Copies the staged runtime into root; returns (its executable, the environment to run it in)."""
    folder = os.path.join(root, "TernvaleRT")
    shutil.copytree(os.path.join(BUILD, "stage", "TernvaleRT"), folder, symlinks=True)
    with open(os.path.join(folder, "TernvaleRT.conf"), "w") as f:
        f.write("CloudServiceHost=%s\n" % cloud_host)
    with open(os.path.join(folder, "SharedTicketPath.data"), "w") as f:
        f.write(root)
    env = dict(os.environ, HOME=root, NO_AT_BRIDGE="1")
    env.pop("DISPLAY", None)
    return os.path.join(folder, "TernvaleRT"), env
