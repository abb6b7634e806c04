#!/usr/bin/python3
"""The graph flows of the real program: single and comparative graphs, their windows, and the exit."""

import os
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lumetra_e2e import NOW, E2EFailure, Timings, check, do_action, run_cases  # noqa: E402
import lumetra_e2e as e2e  # noqa: E402


# Radio buttons are found by either role: older builds exposed them as check boxes.
RADIO = ("radio button", "check box")


def condition_dialog(s):
    return s.window(lambda w: s.find(w, "push button", "Display graph", timeout=0) is not None,
                    what="the condition dialog")


def graph_window(s, timeout=60):
    return s.window(lambda w: s.find(w, "push button", "Back to menu", timeout=0) is not None,
                    what="the graph window", timeout=timeout)


def menu_window(s, timeout=e2e.DEFAULT_TIMEOUT):
    return s.window(lambda w: s.find(w, "push button", "Create a graph", timeout=0) is not None,
                    what="the main menu", timeout=timeout)


def checked(acc):
    acc.clear_cache()
    return acc.getState().contains(e2e.pyatspi.STATE_CHECKED)


def tick_by_keyboard(s, box):
    """Ticks a check box as a keyboard user does: focus on it, then Space."""
    s.focus(box)
    s.key("space")


def tick_lx50a(s, dlg, number):
    """Ticks an LX50-A number with the first circuit of its main unit, for this number only."""
    tick_by_keyboard(s, s.get(dlg, "check box", number))
    circuits = s.window(lambda w: s.find(w, "push button", "set only one", timeout=0) is not None,
                        what="the circuit dialog")
    circuit = s.get(circuits, "check box", "01")
    if not checked(circuit):
        tick_by_keyboard(s, circuit)
    s.press(circuits, "set only one")
    s.wait_gone(circuits)


def display_graph(s, dlg):
    started = time.monotonic()
    s.press(dlg, "Display graph")
    window = graph_window(s)
    Timings.add("Display graph to window", time.monotonic() - started)
    return window


def back_to_menu(s, graph):
    s.press(graph, "Back to menu")
    s.wait_gone(graph)
    menu = menu_window(s)
    check(s.alive(), "the program ended after Back to menu")
    return menu


def exit_program(s, menu):
    s.press(menu, "Exit")
    s.answer("Finishing.OK?", "Yes")
    status = s.wait_exit()
    check(status == 0, f"the program ended with status {status}\n{s.program_output()[-3000:]}")


def header_buttons(graph, name):
    """The showing buttons named name, or name and what they act on ("Change numbers", "Change period")."""
    return e2e.find_all(graph, lambda a: a.getRoleName() == "push button" and e2e.showing(a)
                        and (a.name == name or a.name.startswith(name + " ")))


def read_bmp_header(path):
    with open(path, "rb") as f:
        head = f.read(54)
    check(head[:2] == b"BM", f"{path} is not a bitmap")
    width, height = struct.unpack("<ii", head[18:26])
    bits = struct.unpack("<H", head[28:30])[0]
    return width, abs(height), bits


# -- cases ---------------------------------------------------------------------------------------


def single_graph_back_to_menu(s):
    """Create a graph, step a day back, Back to menu: the menu shows again, twice over."""
    s.write_sample()
    menu = s.launch()
    for round_ in range(2):
        s.press(menu, "Create a graph")
        dlg = condition_dialog(s)
        box = s.get(dlg, "check box", "01")
        tick_by_keyboard(s, box)
        check(checked(box), "Space did not tick number 01")
        graph = display_graph(s, dlg)
        started = time.monotonic()
        s.press(graph, "Previous day")
        s.wait_text(graph, "2024 / 05/ 01")
        Timings.add("Previous day", time.monotonic() - started)
        if round_ == 0:
            menu = back_to_menu(s, graph)
        else:
            # Enter acts as Back to menu.
            s.focus(s.get(graph, "push button", "Back to menu"))
            s.key("Return")
            s.wait_gone(graph)
            menu = menu_window(s)
    exit_program(s, menu)


def single_graph_window_controls(s):
    """The graph window's buttons: Next, the Change buttons, time ranges, Save and Print screen."""
    s.write_sample()
    menu = s.launch()
    s.press(menu, "Create a graph")
    dlg = condition_dialog(s)
    # An LX50-A number asks for its circuits.
    tick_lx50a(s, dlg, "11")
    # Quarter hours: the day is shown in parts, chosen by the time-range buttons.
    tick_by_keyboard(s, s.get(dlg, RADIO, "15min."))
    graph = display_graph(s, dlg)

    s.press(graph, "Previous day")
    s.wait_text(graph, "2024 / 05/ 01")
    s.press(graph, "Next day")
    s.wait_text(graph, "2024 / 05/ 02")
    for label in ("0 - 6", "12 - 18", "3 - 9", "1 Day"):
        s.press(graph, label)

    # The period's Change: to a month.
    changes = header_buttons(graph, "Change")
    check(len(changes) == 2, f"expected two Change buttons, found {len(changes)}")
    do_action(changes[1], ("Press",))
    period = s.window(lambda w: s.find(w, RADIO, "Month", timeout=0) is not None, what="the period dialog")
    tick_by_keyboard(s, s.get(period, RADIO, "Month"))
    s.press(period, "Save")
    s.wait_gone(period)
    s.get(graph, "push button", "Previous month")
    s.wait_text(graph, "2024 / 05")

    # The numbers' Change: add number 12.
    do_action(header_buttons(graph, "Change")[0], ("Press",))
    numbers = s.window(lambda w: s.find(w, "check box", "12", timeout=0) is not None, what="the numbers dialog")
    tick_lx50a(s, numbers, "12")
    s.press(numbers, "Save")
    s.wait_gone(numbers)
    s.wait_text(graph, "12")

    # Save screen: a 24-bit bitmap of 1024 x 768.
    target = os.path.join(s.root, "saved.bmp")
    save_screen_as(s, graph, target)
    check(read_bmp_header(target) == (1024, 768, 24), f"saved picture is {read_bmp_header(target)}")

    # Print screen without a printer.
    s.press(graph, "Print screen")
    s.answer("Printer is not installed.", "OK")

    menu = back_to_menu(s, graph)
    exit_program(s, menu)


def save_screen_as(s, graph, path):
    """Save screen into path, typed into the save dialog's name field."""
    s.press(graph, "Save screen")
    save = s.window(lambda w: s.find(w, "push button", "Save", timeout=0) is not None, what="the save dialog")
    name = e2e.find_all(save, lambda a: a.getRoleName() in ("text", "combo box") and e2e.showing(a)
                        and "EditableText" in a.get_interfaces())[0]
    name.queryEditableText().setTextContents(path)
    s.press(save, "Save")
    s.wait_gone(save)
    deadline = time.monotonic() + 20
    while not os.path.exists(path) and time.monotonic() < deadline:
        time.sleep(0.1)
    check(os.path.exists(path), f"Save screen wrote no {os.path.basename(path)}")


def graph_window_exports(s):
    """Save screen as CSV data and as a PDF page: the CSV is lumetra-cli's table, the PDF one page."""
    s.write_sample()
    menu = s.launch()
    s.press(menu, "Create a graph")
    dlg = condition_dialog(s)
    tick_by_keyboard(s, s.get(dlg, "check box", "01"))
    graph = display_graph(s, dlg)

    table = os.path.join(s.root, "table.csv")
    save_screen_as(s, graph, table)
    with open(table, "rb") as f:
        saved = f.read()
    cli = subprocess.run([os.path.join(s.bindir, "lumetra-cli"), "graph", "--data", s.data_dir, "--select", "1",
                          "--period", "day", "--date", NOW[:10], "--now", NOW, "--csv", "-"],
                         capture_output=True, env=s._program_env(), check=False)
    check(cli.returncode == 0, f"lumetra-cli failed: {cli.stderr.decode(errors='replace')}")
    check(saved == cli.stdout, f"the saved CSV is not lumetra-cli's:\n{saved[:300]!r}\n{cli.stdout[:300]!r}")
    check(saved.startswith(b"\xef\xbb\xbfslot,sum\n00:00,"), f"unexpected CSV: {saved[:80]!r}")

    page = os.path.join(s.root, "page.pdf")
    save_screen_as(s, graph, page)
    deadline = time.monotonic() + 20
    while os.path.getsize(page) == 0 and time.monotonic() < deadline:
        time.sleep(0.1)
    out = subprocess.run(["pdfinfo", page], capture_output=True, text=True, check=False).stdout
    info = dict((k.strip(), v.strip()) for k, _, v in (line.partition(":") for line in out.splitlines()))
    check(info.get("Pages") == "1", f"the PDF is not one page:\n{out}")
    check(info.get("Title") == "Hardcopy", f"the PDF is not titled Hardcopy:\n{out}")

    menu = back_to_menu(s, graph)
    exit_program(s, menu)


def comparative_graphs(s):
    """Each comparison pattern: Display graph, a Change, Back to menu; Cancel in the pattern dialog."""
    s.write_sample()
    menu = s.launch()
    patterns = ["Compare with separate No. in the same period", "Compare with separate period in the same No.",
                "Compare with separate No. and period"]
    for pattern in patterns:
        s.press(menu, "Create a comparative graph")
        choice = s.window(lambda w: s.find(w, "push button", pattern, timeout=0) is not None,
                          what="the pattern dialog")
        s.press(choice, pattern)
        dlg = condition_dialog(s)
        # Number 01 of each condition's page; condition 2's says so in its name.
        boxes = e2e.find_all(dlg, lambda a: a.getRoleName() == "check box" and a.name in ("01", "01, condition 2")
                             and e2e.showing(a))
        for box in boxes:
            tick_by_keyboard(s, box)
        graph = display_graph(s, dlg)
        do_action(header_buttons(graph, "Change")[0], ("Press",))
        change = s.window(lambda w: s.find(w, "push button", "Close without saving", timeout=0) is not None,
                          what="the change dialog")
        s.press(change, "Save")
        s.wait_gone(change)
        menu = back_to_menu(s, graph)
    s.press(menu, "Create a comparative graph")
    choice = s.window(lambda w: s.find(w, "push button", patterns[0], timeout=0) is not None, what="the pattern dialog")
    s.press(choice, "Cancel")
    s.wait_gone(choice)
    menu = menu_window(s)
    exit_program(s, menu)


def exit_questions(s):
    """Escape and the close box ask first; No keeps the program running, on the menu and the graph window."""
    s.write_sample()
    menu = s.launch()
    s.key("Escape", window=menu)
    s.answer("Finishing.OK?", "No")
    check(s.alive(), "No at the exit question ended the program")
    s.press(menu, "Create a graph")
    dlg = condition_dialog(s)
    tick_by_keyboard(s, s.get(dlg, "check box", "01"))
    graph = display_graph(s, dlg)
    s.key("Escape", window=graph)
    s.answer("Finishing.OK?", "No")
    check(s.alive(), "No at the graph window's exit question ended the program")
    s.close_box(graph, expect="Finishing.OK?")
    s.answer("Finishing.OK?", "No")
    check(s.alive(), "No after the graph window's close box ended the program")
    s.key("Escape", window=graph)
    s.answer("Finishing.OK?", "Yes")
    # The menu asks once more; No there keeps the program with its menu.
    s.answer("Finishing.OK?", "No")
    menu = menu_window(s)
    s.close_box(menu, expect="Finishing.OK?")
    s.answer("Finishing.OK?", "No")
    check(s.alive(), "No after the menu's close box ended the program")
    s.close_box(menu, expect="Finishing.OK?")
    s.answer("Finishing.OK?", "Yes")
    status = s.wait_exit()
    check(status == 0, f"the program ended with status {status}\n{s.program_output()[-3000:]}")


CASES = [single_graph_back_to_menu, single_graph_window_controls, graph_window_exports, comparative_graphs,
         exit_questions]

if __name__ == "__main__":
    sys.exit(run_cases(CASES))
