#!/usr/bin/python3
"""The menu's other flows: import, conversion rates, Option and language, a cancelled load, bad input."""

import hashlib
import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lumetra_e2e import E2EFailure, check, do_action, run_cases  # noqa: E402
import lumetra_e2e as e2e  # noqa: E402
from test_graph_flows import (RADIO, back_to_menu, condition_dialog, display_graph, exit_program, graph_window,  # noqa: E402
                              header_buttons, menu_window, tick_by_keyboard, tick_lx50a)


def file_digests(folder):
    out = {}
    for base, _, names in os.walk(folder):
        for n in names:
            p = os.path.join(base, n)
            with open(p, "rb") as f:
                out[os.path.relpath(p, folder)] = hashlib.sha256(f.read()).hexdigest()
    return out


def labels(window):
    return e2e.texts(window)


def cli_graph(s, *args):
    out = subprocess.run([os.path.join(s.bindir, "lumetra-cli"), "graph", "--data", s.data_dir, "--now", e2e.NOW,
                          "--json", "-", *args], check=True, capture_output=True, env=s._program_env())
    return json.loads(out.stdout)


def set_field(s, window, name_hint, value):
    """Types value into the showing editable field of window (the first one after the label name_hint)."""
    fields = e2e.find_all(window, lambda a: "EditableText" in a.get_interfaces() and e2e.showing(a))
    check(fields, f"no editable field in '{window.name}'")
    field = fields[0] if name_hint is None else fields[name_hint]
    s.focus(field)
    field.queryEditableText().setTextContents(value)


# -- cases ---------------------------------------------------------------------------------------


def import_from_card(s):
    """Import files from a card: Yes to import, the list of numbers, Yes to clear; the files moved intact."""
    card = os.path.join(s.root, "card")
    s.write_sample("--days", "3", out=os.path.join(card, "Log"))
    before = file_digests(os.path.join(card, "Log"))
    menu = s.launch({"LUMETRA_VOLUMES": f"{card}=removable"})
    s.press(menu, "Import files")
    s.answer("Detected the origin import folder.", "Yes", timeout=30)
    done = s.message("Importing files completed.", timeout=60)
    text = " ".join(labels(done))
    check("01" in text and "11" in text, f"the completion message lists no numbers: {text}")
    s.press(done, "Yes")
    s.answer("Are you sure you want to clear files", "Yes")
    s.answer("Clear completed.", "OK", timeout=60)
    menu = menu_window(s)
    after = file_digests(os.path.join(card, "Log"))
    imported = file_digests(s.data_dir)
    gone = set(before) - set(after)
    check(gone, "nothing was cleared from the card")
    for rel in gone:
        check(imported.get(rel) == before[rel], f"{rel} was cleared from the card without an identical copy")
    for rel, digest in after.items():
        check(digest == before[rel], f"{rel} changed on the card")
    exit_program(s, menu)


def conversion_rates(s):
    """CO2 rate and price typed and set are used by the next graph; Cancel keeps the old values."""
    s.write_sample()
    menu = s.launch()
    s.press(menu, "Configuration for CO2 conversion rate")
    dlg = s.window(lambda w: s.find(w, "push button", "Set", timeout=0) is not None, what="the CO2 dialog")
    set_field(s, dlg, None, "0.5")
    s.press(dlg, "Set")
    s.wait_gone(dlg)
    s.press(menu, "Configuration for price conversion factor")
    dlg = s.window(lambda w: s.find(w, "push button", "Set", timeout=0) is not None, what="the price dialog")
    set_field(s, dlg, 0, "20")
    s.press(dlg, "Set")
    s.wait_gone(dlg)
    # Cancel keeps what was set.
    s.press(menu, "Configuration for CO2 conversion rate")
    dlg = s.window(lambda w: s.find(w, "push button", "Set", timeout=0) is not None, what="the CO2 dialog")
    set_field(s, dlg, None, "9")
    s.press(dlg, "Cancel")
    s.wait_gone(dlg)

    s.press(menu, "Create a graph")
    dlg = condition_dialog(s)
    tick_by_keyboard(s, s.get(dlg, "check box", "01"))
    graph = display_graph(s, dlg)
    shown = " ".join(labels(graph))
    expected = cli_graph(s, "--select", "01", "--period", "day", "--date", "2024-05-02", "--co2-rate", "0.5",
                         "--price", "20")
    header = expected["conditions"][0]["header"]
    for key in ("co2", "charge"):
        check(header[key] in shown, f"the window does not show the {key} {header[key]}: {shown}")
    menu = back_to_menu(s, graph)
    exit_program(s, menu)


def option_folder_and_language(s):
    """Option: a new data folder, and the language switched to Japanese and back, the menu rebuilt in place."""
    s.write_sample()
    other = os.path.join(s.root, "other data")
    menu = s.launch()
    open_option(s, menu)
    dlg = s.window(lambda w: s.find(w, "push button", "OK", timeout=0) is not None
                   and any("data file" in t for t in labels(w)), what="the Option dialog")
    set_field(s, dlg, 0, other)
    s.press(dlg, "OK")
    s.wait_gone(dlg)
    menu = menu_window(s)
    with open(os.path.join(s.registry_dir, "user.reg"), encoding="utf-8", errors="replace") as f:
        check(other in f.read().replace("\\\\", "\\"), "the new data folder was not stored")
    open_option(s, menu)
    dlg = s.window(lambda w: s.find(w, "push button", "OK", timeout=0) is not None
                   and any("data file" in t for t in labels(w)), what="the Option dialog")
    choose_language(s, dlg, "Japanese")
    s.press(dlg, "OK")
    japanese = s.window(lambda w: s.find(w, "push button", "グラフ作成", timeout=0) is not None,
                        what="the Japanese menu")
    check(s.alive(), "the language switch ended the program")
    open_option(s, japanese)
    dlg = s.window(lambda w: any("データファイル" in t for t in labels(w)), what="the Japanese Option dialog")
    choose_language(s, dlg, "英語")
    s.press(dlg, "OK")
    menu = menu_window(s)
    exit_program(s, menu)


def open_option(s, window):
    """Menu > Option with the keys of their mnemonics, as a keyboard user opens it."""
    s.focus(e2e.find_all(window, lambda a: a.getRoleName() == "push button" and e2e.showing(a))[0])
    s.key("m", modifier="Alt")
    time.sleep(0.3)
    s.key("o")


def combo_text(combo):
    """The shown text of a combo box (its selected list item; the box is named by its caption)."""
    combo.clear_cache()
    for a in e2e.find_all(combo, lambda a: a.getRoleName() in ("list item", "menu item")
                          and a.getState().contains(e2e.pyatspi.STATE_SELECTED)):
        return a.name
    return combo.description


def choose_language(s, dlg, language):
    """Picks a language in the Option dialog's list (its first)."""
    combo = next(iter(e2e.find_all(dlg, lambda a: a.getRoleName() == "combo box" and e2e.showing(a))), None)
    check(combo is not None, "the Option dialog has no language list")
    choose_item(s, combo, language)


def choose_item(s, combo, item):
    """Picks an item of a combo box: the list opened, arrow keys, Enter."""
    items = [a.name for a in e2e.find_all(combo, lambda a: a.getRoleName() in ("list item", "menu item"))]
    shown = combo_text(combo)
    check(item in items and shown in items, f"the list '{combo.name}' holds {items}, shows '{shown}'")
    steps = items.index(item) - items.index(shown)
    e2e.do_action(combo, ("Press", "Show Menu", "ShowMenu"))
    time.sleep(0.5)
    s.key("Down" if steps > 0 else "Up", times=abs(steps))
    s.key("Return")
    deadline = time.monotonic() + 10
    while combo_text(combo) != item and time.monotonic() < deadline:
        time.sleep(0.1)
    check(combo_text(combo) == item, f"'{item}' could not be chosen; the list shows '{combo_text(combo)}'")


def cancelled_load(s):
    """Escape in the progress of a long load leaves the menu usable."""
    # A year of 99 numbers: ten written, their folders copied under the other numbers.
    s.write_sample("--days", "370", "--lx30", "10", "--lx50", "0")
    for n in range(11, 100):
        shutil.copytree(os.path.join(s.data_dir, "MTR%04d" % (1 + (n - 1) % 10)), os.path.join(s.data_dir, "MTR%04d" % n))
    menu = s.launch()
    s.press(menu, "Create a graph")
    dlg = condition_dialog(s)
    tick_by_keyboard(s, s.get(dlg, "check box", "Select all"))
    tick_by_keyboard(s, s.get(dlg, RADIO, "Year"))
    s.press(dlg, "Display graph")
    # The progress window is small: looking only at windows of a few controls catches it quickly.
    progress = s.window(lambda w: w.childCount < 12 and any("Loading" in t for t in labels(w)),
                        what="the progress window", timeout=30)
    s.key("Escape", window=progress)
    menu = menu_window(s, timeout=30)
    check(s.alive(), "the cancelled load ended the program")
    s.press(menu, "Create a graph")
    dlg = condition_dialog(s)
    s.press(dlg, "Cancel")
    menu = menu_window(s)
    exit_program(s, menu)


def vanished_data_folder(s):
    """The data folder removed between the menu and Display graph: a message, the program goes on."""
    s.write_sample()
    menu = s.launch()
    s.press(menu, "Create a graph")
    dlg = condition_dialog(s)
    tick_by_keyboard(s, s.get(dlg, "check box", "01"))
    shutil.rmtree(s.data_dir)
    s.press(dlg, "Display graph")
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        showing = s.windows()
        if any(s.find(w, "push button", "Back to menu", 0) for w in showing):
            menu = back_to_menu(s, graph_window(s))
            break
        box = next((w for w in showing if any("No data" in t for t in labels(w))), None)
        if box is not None:
            s.press(box, "OK")
            break
        time.sleep(0.2)
    check(s.alive(), "the program ended")
    menu = menu_window(s)
    exit_program(s, menu)


def second_program(s):
    """A second program started while the first runs: both work and end normally."""
    s.write_sample()
    first = s.launch()
    second = subprocess.Popen([os.path.join(s.bindir, "lumetra"), "--nosplash"], cwd=s.start_dir,
                              env=s._program_env(), stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    try:
        time.sleep(3)
        check(second.poll() is None, f"the second program ended at once (status {second.poll()})")
        check(s.alive(), "the first program ended when the second started")
    finally:
        e2e._end_process(second.pid)
    exit_program(s, first)


def option_folder_cannot_be_made(s):
    """An Option data folder that cannot be created: message 1116 naming it, the dialog stays open."""
    s.write_sample()
    blocker = os.path.join(s.root, "a file")
    with open(blocker, "w") as f:
        f.write("not a folder")
    wanted = os.path.join(blocker, "Log")
    menu = s.launch()
    open_option(s, menu)
    dlg = s.window(lambda w: any("data file" in t for t in labels(w)), what="the Option dialog")
    set_field(s, dlg, 0, wanted)
    s.press(dlg, "OK")
    box = s.message("Failed to create the file.")
    check(any(wanted in t for t in labels(box)), "the message does not name the folder")
    s.press(box, "OK")
    s.wait_gone(box)
    check(dlg in s.windows(), "the Option dialog closed")
    s.press(dlg, "Cancel")
    s.wait_gone(dlg)
    exit_program(s, menu_window(s))


def card_pulled_during_import(s):
    """The card's folder removed while the import copies: messages, then the menu; the program goes on."""
    card = os.path.join(s.root, "card")
    s.write_sample("--days", "120", "--lx30", "6", "--lx50", "6", out=os.path.join(card, "Log"))
    menu = s.launch({"LUMETRA_VOLUMES": f"{card}=removable"})
    s.press(menu, "Import files")
    s.answer("Detected the origin import folder.", "Yes", timeout=30)
    s.window(lambda w: any("Copying" in t for t in labels(w)), what="the copy progress", timeout=30)
    shutil.rmtree(card, ignore_errors=True)
    # Whatever the import says now is answered with its safest button, until the menu is back.
    deadline = time.monotonic() + 90
    while time.monotonic() < deadline:
        check(s.alive(), "the program ended when the card was pulled")
        showing = s.windows()
        if len(showing) == 1 and s.find(showing[0], "push button", "Create a graph", 0):
            break
        for w in showing:
            for button in ("No", "OK", "Cancel"):
                if s.find(w, "push button", button, 0) and not s.find(w, "push button", "Create a graph", 0):
                    s.press(w, button)
                    break
        time.sleep(0.3)
    menu = menu_window(s)
    for base, _, names in os.walk(s.data_dir):
        for n in names:
            check(not n.startswith("."), f"a temporary file was left in the data folder: {n}")
    exit_program(s, menu)



def amount_text(value, decimals):
    """A figure as the graph window shows it: grouped, its fraction without trailing zeros."""
    text = f"{value:,.{decimals}f}"
    return text.rstrip("0").rstrip(".") if "." in text else text


def time_of_use_prices(s):
    """A tariff set through the price dialog and its "Time-of-use…" dialog prices the next graph;
    the window shows that charge, its parts and the peak demand, as lumetra-cli works them out."""
    s.write_sample()
    menu = s.launch()
    s.press(menu, "Configuration for price conversion factor")
    price = s.window(lambda w: s.find(w, "push button", "Set", timeout=0) is not None, what="the price dialog")
    s.press(price, "Time-of-use…")
    tariff = s.window(lambda w: s.find(w, "text", "Name of band 1", timeout=0) is not None,
                      what="the tariff dialog")
    fields = {"Name of band 1": "Night", "Price of band 1 /kWh": "12.5", "Hours of band 1, Weekdays": "22-8",
              "Hours of band 1, Saturdays": "22-8", "Hours of band 1, Sundays and holidays": "0-24",
              "Name of band 2": "Day", "Price of band 2 /kWh": "25", "Hours of band 2, Weekdays": "8-22",
              "Hours of band 2, Saturdays": "8-22"}
    for name, value in fields.items():
        field = s.get(tariff, "text", name)
        s.focus(field)
        field.queryEditableText().setTextContents(value)
    # The grid shows the band of every hour as it is typed.
    s.wait_text(tariff, "Band 2 Weekdays, 8:00-9:00")
    s.press(tariff, "OK")
    s.wait_gone(tariff)
    s.press(price, "Set")
    s.wait_gone(price)

    s.press(menu, "Create a graph")
    dlg = condition_dialog(s)
    tick_by_keyboard(s, s.get(dlg, "check box", "01"))
    graph = display_graph(s, dlg)
    tariff_text = "1|basic=0|band=Night,12.5,c000ff,c000ff,ffffff|band=Day,25,3fff00,3fff00,0|holidays="
    expected = cli_graph(s, "--select", "01", "--period", "day", "--date", "2024-05-02", "--tariff", tariff_text)
    cond = expected["conditions"][0]
    check("charge_breakdown" in cond, f"lumetra-cli priced no tariff: {cond.keys()}")
    flat = cli_graph(s, "--select", "01", "--period", "day", "--date", "2024-05-02")["conditions"][0]
    check(cond["header"]["charge"] != flat["header"]["charge"], "the tariff's charge is the flat one")
    peak = f"Peak demand {amount_text(cond['demand']['kw'], 2)} kW"
    s.wait_text(graph, peak)
    shown = labels(graph)
    check(any(cond["header"]["charge"] in t for t in shown),
          f"the window does not show the tariff's charge {cond['header']['charge']}: {shown}")
    check(any(t.startswith(peak) and cond["demand"]["at"] in t for t in shown),
          f"the peak demand does not name its window {cond['demand']['at']}: {shown}")
    descriptions = [a.description for a in e2e.find_all(graph, lambda a: a.description)]
    night = cond["charge_breakdown"]["bands"][0]
    check(any(f"Night: {amount_text(night['kwh'], 2)} kWh" in d for d in descriptions),
          f"the charge does not tell its bands: {descriptions}")

    # A month shows the peak over its days: May (today's month), then April, whose days the first
    # load keeps in the summary cache that lumetra-cli reads after it.
    do_action(header_buttons(graph, "Change")[1], ("Press",))
    period = s.window(lambda w: s.find(w, RADIO, "Month", timeout=0) is not None, what="the period dialog")
    tick_by_keyboard(s, s.get(period, RADIO, "Month"))
    s.press(period, "Save")
    s.wait_gone(period)
    s.get(graph, "push button", "Previous month")
    for month, date in (("2024 / 05", "2024-05-02"), ("2024 / 04", "2024-04-01")):
        if month == "2024 / 04":
            s.press(graph, "Previous month")
        s.wait_text(graph, month)
        demand = cli_graph(s, "--select", "01", "--period", "month", "--date", date,
                           "--tariff", tariff_text)["conditions"][0]["demand"]
        check(demand["at"].startswith(date[:8]), f"lumetra-cli's peak of {month} lies outside it: {demand}")
        peak = f"Peak demand {amount_text(demand['kw'], 2)} kW"
        s.wait_text(graph, demand["at"])
        shown = labels(graph)
        check(any(t.startswith(peak) and demand["at"] in t for t in shown),
              f"the month {month} does not show its peak demand {demand}: {shown}")
    menu = back_to_menu(s, graph)
    exit_program(s, menu)

def demand_window_option(s):
    """Option: the peak demand window set to 60 minutes is stored, and the next day graph of an LX50-A
    meter shows the 60-minute peak lumetra-cli works out for that window."""
    s.write_sample()
    menu = s.launch()
    open_option(s, menu)
    dlg = s.window(lambda w: s.find(w, "combo box", "Peak demand window", timeout=0) is not None,
                   what="the Option dialog")
    window_list = s.get(dlg, "combo box", "Peak demand window")
    check(combo_text(window_list) == "30 minutes", f"the window list shows '{combo_text(window_list)}'")
    choose_item(s, window_list, "60 minutes")
    s.press(dlg, "OK")
    s.wait_gone(dlg)
    menu = menu_window(s)
    with open(os.path.join(s.registry_dir, "user.reg"), encoding="utf-8", errors="replace") as f:
        check('"DemandWindow"=dword:0000003c' in f.read(), "the window of 60 minutes was not stored")

    s.press(menu, "Create a graph")
    dlg = condition_dialog(s)
    tick_lx50a(s, dlg, "11")
    graph = display_graph(s, dlg)
    args = ("--select", "11", "--period", "day", "--date", "2024-05-02")
    cond = cli_graph(s, *args, "--demand-window", "60")["conditions"][0]
    thirty = cli_graph(s, *args)["conditions"][0]
    check(cond["demand"]["window_min"] == 60 and cond["demand"] != thirty["demand"],
          f"the sample does not tell the windows apart: {cond['demand']} {thirty['demand']}")
    peak = f"Peak demand {amount_text(cond['demand']['kw'], 2)} kW"
    s.wait_text(graph, peak)
    shown = labels(graph)
    check(any(t.startswith(peak) and cond["demand"]["at"] in t and "60-minute window" in t for t in shown),
          f"the window does not show the 60-minute peak at {cond['demand']['at']}: {shown}")
    menu = back_to_menu(s, graph)
    exit_program(s, menu)


CASES = [import_from_card, conversion_rates, time_of_use_prices, option_folder_and_language, demand_window_option,
         option_folder_cannot_be_made, cancelled_load, vanished_data_folder, card_pulled_during_import, second_program]

if __name__ == "__main__":
    sys.exit(run_cases(CASES))
