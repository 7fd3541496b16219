"""Looks through the accessibility tree of other processes. Any application on the bus may end,
and any window or node of it may go, while a test reads it (other tests' programs end on a
shared bus; a box closes while its buttons are read): what has gone is passed over, as it is not
what the test looks for, and the test's own look goes on until its own time limit. Every look
of the test helpers through the desktop or a program's tree goes through look()."""
from gi.repository import GLib

# The deepest level below its root that a look reads unless told otherwise.
DEEPEST = 40


def gone(error):
    """Whether an error of the accessibility library says that what was read is not there to
    answer: an application that has ended (code 0), or a window or node its application no
    longer has, or that did not answer within the library's own wait (code 1). Any other error
    is a fault of the test or of the program, and is raised."""
    return isinstance(error, GLib.Error) and error.domain == "atspi_error"


# The library's code for an application that has ended.
APPLICATION_ENDED = 0


def _read(step, root=False):
    """(True, what step() gives), or (False, None) when what it reads is not there to answer.
    The root is what the caller holds (the program under test, or one of its windows): its
    application having ended is raised, so that a program that dies cannot pass a look for
    what is not there."""
    try:
        return True, step()
    except GLib.Error as error:
        if not gone(error) or (root and error.code == APPLICATION_ENDED):
            raise
        return False, None


def look(root, read=None, first=0, last=DEEPEST, _below=False):
    """Yields, in tree order, what read(node) gives for the root and each node below it from
    `first` to `last` levels down (the root is level 0; the desktop's applications are level 1
    and their windows level 2), leaving out what is None; without read, the nodes themselves.
    A node that is not there to answer while it or its list of children is read is passed over
    with what lies below it; a node listed as None (gone from its parent's list) likewise. The
    root's own application having ended is raised (see _read)."""
    if root is None:
        return
    if first <= 0:
        there, value = _read(lambda: root if read is None else read(root), not _below)
        if not there:
            return
        if value is not None:
            yield value
    if last <= 0:
        return
    there, count = _read(lambda: root.childCount, not _below)
    if not there:
        return
    for i in range(count):  # a count of -1 (the library could not ask) lists nothing
        there, child = _read(lambda: root.getChildAtIndex(i), not _below)
        if not there:
            return
        yield from look(child, read, first - 1, last - 1, True)


def where(test):
    """A read for look() that gives each node that passes the test, and leaves out the rest."""
    return lambda node: node if test(node) else None
