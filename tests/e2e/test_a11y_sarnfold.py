"""Sarnfold as a screen reader meets it: its window, About box and message box named and free
of internal names; every action reached by the keyboard (the Record menu's shortcuts, Alt and
each menu's letter); the focus where the user left it."""
from a11y_e2e import check_tool
from tools_e2e import tool_test


def main():
    with tool_test("Sarnfold") as sandbox:
        check_tool(sandbox.start(), sandbox, [("f", "File"), ("e", "Edit"), ("r", "Record")])


if __name__ == "__main__":
    main()
