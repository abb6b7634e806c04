#!/usr/bin/python3
"""The real program through the accessibility bus as a screen reader or automation meets it: every
window's controls named and told apart, radios as radios, numbers ticked by the Toggle action, a
calendar day picked, the graph's figures and table read and compared with lumetra-cli, and a whole
flow done with the keyboard alone."""

import glob
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lumetra_e2e import E2EFailure, check, do_action, run_cases  # noqa: E402
import lumetra_e2e as e2e  # noqa: E402
from test_graph_flows import (back_to_menu, condition_dialog, display_graph, exit_program, graph_window,  # noqa: E402
                              menu_window)
from test_menu_flows import cli_graph, open_option  # noqa: E402

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "english")


def radio_captions():
    """The captions of every radio of the program's dialog templates, on one line."""
    captions = set()
    for path in glob.glob(os.path.join(RESOURCES, "*.txt")):
        with open(path, encoding="utf-8") as f:
            for line in f:
                m = re.match(r'\s*CONTROL\s+-?\d+\s+RADIO\s+-?\d+\s+-?\d+\s+\d+\s+\d+\s+"((?:[^"\\]|\\.)*)"', line)
                if m and m.group(1):
                    captions.add(" ".join(m.group(1).replace("\\n", " ").replace("&", "").split()))
    return captions


RADIO_CAPTIONS = radio_captions()


def states(acc):
    st = acc.getState()
    return {name for name, value in (("showing", e2e.pyatspi.STATE_SHOWING), ("focusable", e2e.pyatspi.STATE_FOCUSABLE),
                                     ("focused", e2e.pyatspi.STATE_FOCUSED), ("checked", e2e.pyatspi.STATE_CHECKED))
            if st.contains(value)}


def actions(acc):
    try:
        a = acc.queryAction()
    except NotImplementedError:
        return []
    return [a.getName(i) for i in range(a.nActions)]


def showing_descendants(root, depth=0):
    """Everything below root that shows, not looking inside what does not."""
    if depth > 40:
        return
    try:
        n = root.childCount
    except Exception:
        return
    for i in range(n):
        try:
            child = root.getChildAtIndex(i)
            if child is None or "showing" not in states(child):
                continue
        except Exception:
            continue
        yield child
        yield from showing_descendants(child, depth + 1)


def tree_faults(window):
    """The faults of a window's tree: a showing control that takes the focus or has an action but no
    name, two such controls with the same role and name, a radio (a caption of the templates' radios)
    reporting the check-box role. One message each, naming the window and the control."""
    window.clear_cache()
    faults = []
    seen = {}
    where = f"window {window.getRoleName()} '{window.name}'"
    if not window.name:
        faults.append(f"{where}: the window has no name")
    for acc in showing_descendants(window):
        try:
            role, name = acc.getRoleName(), acc.name
            operable = "focusable" in states(acc) or bool(actions(acc))
        except Exception:
            continue
        bare = re.sub(r", condition \d+$", "", name)
        if role == "check box" and bare in RADIO_CAPTIONS:
            faults.append(f"{where}: radio '{name}' reports the role check box")
        if not operable or role in ("menu item", "menu", "list item", "table cell"):
            continue
        if not name.strip():
            faults.append(f"{where}: a {role} without a name (description '{acc.description}')")
            continue
        key = (role, name)
        if key in seen:
            faults.append(f"{where}: two showing {role}s named '{name}'")
        seen[key] = acc
    return faults


def check_tree(window, opened):
    window.clear_cache()
    opened.append(window.name)
    faults = tree_faults(window)
    check(not faults, "\n".join(faults))


def toggle(acc):
    do_action(acc, ("Toggle", "toggle"))


def wait_state(acc, state, want=True, timeout=e2e.DEFAULT_TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        acc.clear_cache()
        if (state in states(acc)) == want:
            return
        time.sleep(0.05)
    raise E2EFailure(f"'{acc.name}' is {'not ' if want else ''}{state}")


def focused(window):
    """The control of window that has the keyboard focus, or None."""
    window.clear_cache()
    for acc in showing_descendants(window):
        try:
            if "focused" in states(acc):
                return acc
        except Exception:
            continue
    return None


def tab_to(s, window, name, roles, presses=200):
    """Presses Tab until the control of that name and role has the focus."""
    for _ in range(presses):
        acc = focused(window)
        if acc is not None and acc.name == name and acc.getRoleName() in roles:
            return acc
        s.key("Tab")
        time.sleep(0.05)
    acc = focused(window)
    raise E2EFailure(f"Tab never reached {roles} '{name}' in '{window.name}'; the focus is on "
                     f"{acc.getRoleName() + ' ' + repr(acc.name) if acc else 'nothing'}")


def find_role(root, role):
    for acc in showing_descendants(root):
        if acc.getRoleName() == role:
            return acc
    raise E2EFailure(f"no {role} in '{root.name}'")


def figures(graph, start):
    """The names of the header's labels that start with start (a figure, and a caption of its own)."""
    return [acc.name for acc in showing_descendants(graph) if acc.getRoleName() == "label" and acc.name.startswith(start)]


# -- cases ---------------------------------------------------------------------------------------


def every_window_named_and_told_apart(s):
    """Walks the tree of every window the flows open: main menu, condition dialogs, circuit choice,
    graph windows, comparison pattern, Option, CO2 rate and price, a message."""
    s.write_sample()
    opened = []
    menu = s.launch()
    check_tree(menu, opened)
    check(menu.name == "Lumetra main menu", f"the main menu is named '{menu.name}'")

    s.press(menu, "Create a graph")
    dlg = condition_dialog(s)
    check_tree(dlg, opened)
    # An LX50-A number ticked by the Toggle action asks for its circuits.
    toggle(s.get(dlg, "check box", "11"))
    circuits = s.window(lambda w: s.find(w, "push button", "set only one", timeout=0) is not None,
                        what="the circuit dialog")
    check_tree(circuits, opened)
    toggle(s.get(circuits, "check box", "01"))
    s.press(circuits, "set only one")
    s.wait_gone(circuits)
    graph = display_graph(s, dlg)
    check_tree(graph, opened)
    menu = back_to_menu(s, graph)

    s.press(menu, "Create a comparative graph")
    choice = s.window(lambda w: s.find(w, "push button", "Compare with separate No. and period", timeout=0)
                      is not None, what="the pattern dialog")
    check_tree(choice, opened)
    s.press(choice, "Compare with separate No. and period")
    dlg = condition_dialog(s)
    check_tree(dlg, opened)
    toggle(s.get(dlg, "check box", "01"))
    toggle(s.get(dlg, "check box", "02, condition 2"))
    graph = display_graph(s, dlg)
    check_tree(graph, opened)
    menu = back_to_menu(s, graph)

    for button, field in (("Configuration for CO2 conversion rate", "Set value kg/kwh"),
                          ("Configuration for price conversion factor", "Set value /kwh")):
        s.press(menu, button)
        conv = s.window(lambda w: s.find(w, "push button", "Set", timeout=0) is not None, what=button)
        check_tree(conv, opened)
        s.get(conv, "text", field)
        s.press(conv, "Cancel")
        s.wait_gone(conv)

    open_option(s, menu)
    option = s.window(lambda w: w.name == "Option", what="the Option dialog")
    check_tree(option, opened)
    s.get(option, "text", "The save folder of the data file")
    s.get(option, "combo box", "Display language")
    s.press(option, "Cancel")
    s.wait_gone(option)

    s.press(menu, "Exit")
    box = s.message("Finishing.OK?")
    check_tree(box, opened)
    check(box.name == "Lumetra" and "Finishing.OK?" in box.description,
          f"the message is named '{box.name}' and described '{box.description}'")
    s.press(box, "Yes")
    check(s.wait_exit() == 0, "the program did not end with status 0")
    print("windows walked: " + "; ".join(opened), flush=True)


def toggle_pick_day_and_read_the_graph(s):
    """Numbers ticked by Toggle, a day pressed in the calendar, the graph's total, CO2, charge and
    grid read through the bus and compared with lumetra-cli on the same data."""
    s.write_sample()
    menu = s.launch()
    s.press(menu, "Create a graph")
    dlg = condition_dialog(s)
    for number in ("01", "02"):
        box = s.get(dlg, "check box", number)
        toggle(box)
        wait_state(box, "checked")
    day = s.get(dlg, "push button", "1 May 2024")
    do_action(day, ("Press", "press"))
    wait_state(day, "checked")
    graph = display_graph(s, dlg)
    s.wait_text(graph, "2024 / 05/ 01")

    cli = cli_graph(s, "--select", "01,02", "--period", "day", "--date", "2024-05-01")
    head = cli["conditions"][0]["header"]
    expected = {
        "Integrated power": f"Integrated power {head['total']}{head['fraction']} kWh",
        "CO2 exhaust": f"CO2 exhaust {head['co2']} t-CO2",
        head["charge_label"]: " ".join(x for x in (head["charge_label"], head["charge"], head["currency"]) if x),
    }
    for start, name in expected.items():
        got = figures(graph, start)
        check(name in got, f"the header reads {got}, lumetra-cli says '{name}'")

    grid = find_role(graph, "table")
    table = grid.queryTable()
    check(table.nColumns == 24 and table.nRows == 1, f"the grid is {table.nRows} x {table.nColumns}")
    values = cli["conditions"][0]["values"]
    valid = cli["conditions"][0]["valid"]
    for column in (0, 9, 17):
        cell = table.getAccessibleAt(0, column).name
        want = f"{values[column]:.2f}" if valid[column] else "---"
        check(cell == want, f"grid cell {column} reads '{cell}', lumetra-cli has '{want}'")
        header = table.getColumnDescription(column)
        check(header == f"{column:02d}:00", f"column {column} is headed '{header}'")
    area = find_role(graph, "image")
    check(area.description.startswith("Bar graph of 2024 / 05/ 01"), f"the graph is described '{area.description}'")
    menu = back_to_menu(s, graph)
    exit_program(s, menu)


def keyboard_only(s):
    """Create a graph, a number, a day in the calendar, Display graph, Previous, Back to menu and the
    exit, with keys alone."""
    s.write_sample()
    menu = s.launch()
    s.activate(menu)
    tab_to(s, menu, "Create a graph", ("push button",))
    s.key("space")
    dlg = condition_dialog(s)
    s.activate(dlg)
    box = tab_to(s, dlg, "01", ("check box",))
    s.key("space")
    wait_state(box, "checked")
    tab_to(s, dlg, "Calendar", ("dialog", "panel", "filler"))
    s.key("Left")
    s.key("space")
    wait_state(s.get(dlg, "push button", "1 May 2024"), "checked")
    tab_to(s, dlg, "Display graph", ("push button",))
    s.key("Return")
    graph = graph_window(s)
    s.activate(graph)
    tab_to(s, graph, "Previous day", ("push button",))
    s.key("space")
    s.wait_text(graph, "2024 / 04/ 30")
    tab_to(s, graph, "Back to menu", ("push button",))
    s.key("Return")
    s.wait_gone(graph)
    menu = menu_window(s)
    s.activate(menu)
    s.key("Escape")
    s.message("Finishing.OK?")
    s.key("Return")
    check(s.wait_exit() == 0, "the program did not end with status 0 after Enter on Yes")


CASES = [every_window_named_and_told_apart, toggle_pick_day_and_read_the_graph, keyboard_only]

if __name__ == "__main__":
    sys.exit(run_cases(CASES))
