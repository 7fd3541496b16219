"""Listens on the accessibility bus as a screen reader does, in a process of its own: each
focus, selection, caret and name event of the programs on the bus becomes one line of JSON on
standard output, with what a screen reader reads of its source at that moment (name, role,
accessible id, text). Started by a11y_arrivals.ListenerLog; prints "ready" once it listens."""
import json
import sys

import pyatspi

EVENTS = ("focus:", "object:state-changed:focused", "object:text-selection-changed", "object:text-caret-moved",
          "object:property-change:accessible-name")


def control_of(node):
    """The control a node belongs to: itself, or the nearest object above it with an accessible
    id (a popup's button inside its combo box), which a screen reader presents for it."""
    for _ in range(4):
        if node is None or node.getRoleName() in ("frame", "dialog", "alert"):
            break
        if node.accessibleId and node.accessibleId != "content":
            return node
        node = node.parent
    return None


def describe(event):
    source = event.source
    line = {"type": event.type, "detail1": event.detail1}
    try:
        control = control_of(source) or source
        line.update(name=source.name or control.name, role=control.getRoleName(), ident=control.accessibleId,
                    app=source.getApplication().name)
        if "Text" in pyatspi.listInterfaces(source):
            text = source.queryText()
            line["value"] = text.getText(0, text.characterCount)
    except Exception:  # the source went away meanwhile
        line.setdefault("name", None)
    return line


def on_event(event):
    sys.stdout.write(json.dumps(describe(event)) + "\n")
    sys.stdout.flush()


def main():
    for kind in EVENTS:
        pyatspi.Registry.registerEventListener(on_event, kind)
    print("ready", flush=True)
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
