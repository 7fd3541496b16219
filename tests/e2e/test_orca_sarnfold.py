"""Sarnfold through orca itself, from a fresh start: its fields named on the first Tab walk and
after a caret move, and the About box's link (orca_tools)."""
from orca_tools import main

if __name__ == "__main__":
    main("Sarnfold")
