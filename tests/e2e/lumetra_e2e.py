"""Drives the built lumetra from outside, as a user would.

Each case gets its own virtual display (Xvfb), a private D-Bus session with the
accessibility bus, fresh settings and data folders, and a fresh program. Controls
are found by their accessibility role and name, never by screen coordinates.

The module must be imported by /usr/bin/python3 (Debian's pyatspi); pyatspi
itself is imported only once the private buses are up, because it connects to
the bus it finds in the environment when it is first loaded.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

# The day the sample data ends on and the program's clock (a Thursday).
SAMPLE_END = "2024-05-02"
NOW = "2024-05-02 12:00:00"

DEFAULT_TIMEOUT = 20.0
CASE_TIMEOUT = 240

# X keysyms of the keys the cases press.
KEYSYMS = {"Return": 0xFF0D, "Escape": 0xFF1B, "space": 0x20, "Tab": 0xFF09, "Left": 0xFF51,
           "Up": 0xFF52, "Right": 0xFF53, "Down": 0xFF54}
# X modifier masks: Shift, Control, Mod1 (Alt).
MODIFIERS = {"Shift": 1, "Control": 4, "Alt": 8}
KEYSYMS.update({chr(c): c for c in range(ord("a"), ord("z") + 1)})
pyatspi = None  # imported in Session.start


class E2EFailure(AssertionError):
    pass


def _set_child_subreaper():
    # Processes started by the buses (the accessibility bus launcher, the registry)
    # are re-parented to us when their parents end, so that we can end them too.
    try:
        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
    except OSError:
        pass


def _children_of(pid):
    kids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as f:
                stat = f.read().decode("latin-1")
            ppid = int(stat[stat.rindex(")") + 2:].split()[1])
        except (OSError, ValueError):
            continue
        if ppid == pid:
            kids.append(int(entry))
    return kids


def _end_process(pid, grace=3.0):
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    deadline = time.monotonic() + grace
    while time.monotonic() < deadline:
        try:
            done, _ = os.waitpid(pid, os.WNOHANG)
            if done == pid:
                return
        except ChildProcessError:
            # Not our child (re-parented elsewhere): poll for its end.
            if not os.path.exists(f"/proc/{pid}"):
                return
        time.sleep(0.05)
    try:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    except (ProcessLookupError, ChildProcessError):
        pass


class Timings:
    """What the suite sees of the program's speed: printed, never asserted."""

    lines = []

    @classmethod
    def add(cls, label, seconds):
        cls.lines.append(f"timing: {label}: {seconds:.2f} s")
        print(cls.lines[-1], flush=True)


class Session:
    """One virtual display, one private bus, one program with its own folders."""

    def __init__(self, bindir, keep_dir=None, case_name="case"):
        self.bindir = bindir
        self.keep_dir = keep_dir
        self.case_name = case_name
        self.root = tempfile.mkdtemp(prefix="lumetra-e2e-")
        self.start_dir = os.path.join(self.root, "start")
        self.registry_dir = os.path.join(self.root, "registry")
        self.data_dir = os.path.join(self.start_dir, "Log")
        self.home = os.path.join(self.root, "home")
        for d in (self.start_dir, self.registry_dir, self.home):
            os.makedirs(d)
        self.xvfb = None
        self.dbus = None
        self.wm = None
        self.program = None
        self.env = None
        self.shot_count = 0

    # -- processes ---------------------------------------------------------
    def start(self):
        global pyatspi
        _set_child_subreaper()
        self._start_display()
        self._start_bus()
        self._start_window_manager()
        os.environ.update({k: self.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        if pyatspi is None:
            import pyatspi as _pyatspi  # noqa: E402  (needs the buses above)
            pyatspi = _pyatspi

    def _start_display(self):
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        deadline = time.monotonic() + 15
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(r, 16)
            if not chunk:
                break
            number += chunk
        os.close(r)
        if not number.strip():
            raise E2EFailure("Xvfb did not start")
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": self.root,
            "DISPLAY": ":" + number.decode().strip(),
            "LANG": "C.UTF-8",
        }

    def _start_window_manager(self):
        # A window manager as on a desktop: it activates windows and delivers the close box.
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                   capture_output=True, text=True)
            if "window id" in probe.stdout:
                return
            time.sleep(0.1)
        raise E2EFailure("the window manager did not start")

    def _start_bus(self):
        r, w = os.pipe()
        self.dbus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--print-address={w}"],
            pass_fds=(w,), env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        address = b""
        deadline = time.monotonic() + 15
        while not address.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(r, 256)
            if not chunk:
                break
            address += chunk
        os.close(r)
        if not address.strip():
            raise E2EFailure("dbus-daemon did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address.decode().strip()

    def write_sample(self, *args, out=None):
        out = out or self.data_dir
        cmd = [os.path.join(self.bindir, "lumetra-sample"), "--out", out, "--end", SAMPLE_END, "--seed", "1"]
        cmd += list(args)
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, env=self._program_env())

    def _program_env(self, extra=None):
        env = dict(self.env)
        env.update({
            "LUMETRA_REGISTRY_DIR": self.registry_dir,
            "LUMETRA_NOW": NOW,
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "NO_AT_BRIDGE": "0",
        })
        # Sanitizer settings of the test run reach the program, so a leak or a fault fails the case.
        for key in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if key in os.environ:
                env[key] = os.environ[key]
        # GCC 12's LeakSanitizer can crash at exit reading the dynamic TLS that saving a PDF leaves
        # behind ("Tracer caught signal 11", status 1, no leak check at all); not intercepting
        # __tls_get_addr keeps the leak check working, as for the output tests.
        if "ASAN_OPTIONS" in env and "intercept_tls_get_addr" not in env["ASAN_OPTIONS"]:
            env["ASAN_OPTIONS"] += ":intercept_tls_get_addr=0"
        env.update(extra or {})
        return env

    def launch(self, extra_env=None, args=("--nosplash",)):
        self.program_log = open(os.path.join(self.root, "lumetra.log"), "wb")
        started = time.monotonic()
        self.program = subprocess.Popen([os.path.join(self.bindir, "lumetra"), *args], cwd=self.start_dir,
                                        env=self._program_env(extra_env), stdout=self.program_log,
                                        stderr=subprocess.STDOUT)
        menu = self.window(lambda w: self.find(w, "push button", "Create a graph", timeout=0) is not None,
                           what="the main menu")
        Timings.add("start to menu", time.monotonic() - started)
        return menu

    def program_output(self):
        try:
            with open(os.path.join(self.root, "lumetra.log"), "rb") as f:
                return f.read().decode("utf-8", "replace")
        except OSError:
            return ""

    def alive(self):
        return self.program is not None and self.program.poll() is None

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        try:
            return self.program.wait(timeout)
        except subprocess.TimeoutExpired:
            raise E2EFailure("the program did not end")

    def close(self):
        if self.program is not None and self.program.poll() is None:
            _end_process(self.program.pid)
        for proc in (self.wm, self.dbus, self.xvfb):
            if proc is not None and proc.poll() is None:
                _end_process(proc.pid)
        # Whatever the buses started and left behind ends too.
        for pid in _children_of(os.getpid()):
            _end_process(pid)
        if getattr(self, "program_log", None):
            self.program_log.close()
        shutil.rmtree(self.root, ignore_errors=True)

    # -- the accessibility tree --------------------------------------------
    def app(self, timeout=DEFAULT_TIMEOUT):
        deadline = time.monotonic() + timeout
        while True:
            if not self.alive():
                raise E2EFailure("the program has ended (status %s)\n%s" %
                                 (self.program.poll(), self.program_output()[-3000:]))
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                try:
                    if app is not None and app.get_process_id() == self.program.pid:
                        return app
                except Exception:
                    continue
            if time.monotonic() > deadline:
                raise E2EFailure("the program never appeared on the accessibility bus")
            time.sleep(0.1)

    def windows(self):
        app = self.app()
        app.clear_cache()
        result = []
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and showing(w):
                result.append(w)
        return result

    def window(self, match, what="a window", timeout=DEFAULT_TIMEOUT):
        """The showing top-level window for which match(window) holds."""
        deadline = time.monotonic() + timeout
        while True:
            for w in self.windows():
                try:
                    if match(w):
                        return w
                except Exception:
                    pass
            if time.monotonic() > deadline:
                self.screenshot("missing-window")
                raise E2EFailure(f"{what} did not show; showing: {self.describe_windows()}")
            time.sleep(0.1)

    def describe_windows(self):
        try:
            return "; ".join(f"{w.getRoleName()} '{w.name}' [{', '.join(texts(w)[:6])}]" for w in self.windows())
        except E2EFailure as e:
            return str(e)

    def find(self, root, role, name, timeout=DEFAULT_TIMEOUT):
        """The first showing descendant of root with this role name (or one of these) and accessible name."""
        deadline = time.monotonic() + timeout
        while True:
            root.clear_cache()
            roles = (role,) if isinstance(role, str) else tuple(role)
            found = _search(root, lambda a: a.getRoleName() in roles and a.name == name and showing(a))
            if found is not None or time.monotonic() >= deadline:
                return found
            time.sleep(0.1)

    def get(self, root, role, name, timeout=DEFAULT_TIMEOUT):
        found = self.find(root, role, name, timeout)
        if found is None:
            self.screenshot("missing-control")
            raise E2EFailure(f"no {role} '{name}' in {root.getRoleName()} '{root.name}'; it holds: "
                             f"{', '.join(texts(root)[:40])}")
        return found

    def press(self, root, name, role="push button"):
        do_action(self.get(root, role, name), ("Press", "press", "click"))

    def wait_text(self, root, text, timeout=DEFAULT_TIMEOUT):
        """Waits until some name or label text below root contains text (a load has ended, say)."""
        deadline = time.monotonic() + timeout
        while True:
            root.clear_cache()
            shown = texts(root)
            if any(text in t for t in shown):
                return
            if time.monotonic() > deadline:
                self.screenshot("missing-text")
                raise E2EFailure(f"'{text}' never showed in '{root.name}'; it shows: {', '.join(shown[:40])}")
            time.sleep(0.1)

    def message(self, text, timeout=DEFAULT_TIMEOUT):
        """The showing message box whose text contains text."""
        return self.window(lambda w: any(text in t for t in texts(w)), what=f"the message '{text}'",
                           timeout=timeout)

    def answer(self, text, button, timeout=DEFAULT_TIMEOUT):
        box = self.message(text, timeout)
        self.press(box, button)
        self.wait_gone(box)
        # The handler that asked is still returning; no person acts again within this time.
        time.sleep(0.3)

    def wait_gone(self, window, timeout=DEFAULT_TIMEOUT):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                window.clear_cache()
                if not showing(window) or window not in self.windows():
                    return
            except E2EFailure:
                raise
            except Exception:
                return
            time.sleep(0.1)
        raise E2EFailure(f"window '{window.name}' did not close")

    def key(self, name, times=1, modifier=None, window=None):
        """Presses and releases a key (with a modifier held, say "Alt") in the focused window, or in window
        made active first."""
        if window is not None:
            self.activate(window)
        for _ in range(times):
            from gi.repository import Atspi
            if modifier:
                Atspi.generate_keyboard_event(MODIFIERS[modifier], None, Atspi.KeySynthType.LOCKMODIFIERS)
            pyatspi.Registry.generateKeyboardEvent(KEYSYMS[name], None, pyatspi.KEY_SYM)
            if modifier:
                Atspi.generate_keyboard_event(MODIFIERS[modifier], None, Atspi.KeySynthType.UNLOCKMODIFIERS)
            time.sleep(0.05)

    def activate(self, window):
        """Makes window the active one, as a click on its title bar would."""
        window.queryComponent().grabFocus()
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while time.monotonic() < deadline:
            window.clear_cache()
            if window.getState().contains(pyatspi.STATE_ACTIVE):
                return
            time.sleep(0.05)
        raise E2EFailure(f"window '{window.name}' did not become active")

    def close_box(self, window, expect=None):
        """Clicks the close box of window: the close request a window manager sends to it. With expect, the
        text of the message the request brings up."""
        self._send_close(window)
        if expect is not None:
            self.message(expect)

    def _send_close(self, window):
        from Xlib import X, display, protocol
        self.activate(window)
        d = display.Display(self.env["DISPLAY"])
        try:
            target = self._x_window(d, window)
            event = protocol.event.ClientMessage(window=target, client_type=d.intern_atom("WM_PROTOCOLS"),
                                                 data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime,
                                                            0, 0, 0]))
            target.send_event(event)
            # A round trip, not only a flush: the server may drop what a connection wrote just before it
            # closed, and the request would be lost.
            d.sync()
        finally:
            d.close()

    def _x_window(self, d, window):
        """The X window of a top-level window of the program: the program's client window of the
        window manager's list whose place on the screen is that of the accessible window."""
        from Xlib import X
        ext = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        root = d.screen().root
        clients = root.get_full_property(d.intern_atom("_NET_CLIENT_LIST"), X.AnyPropertyType)
        best, best_distance = None, None
        for wid in (clients.value if clients else []):
            w = d.create_resource_object("window", wid)
            pid = w.get_full_property(d.intern_atom("_NET_WM_PID"), X.AnyPropertyType)
            if not pid or pid.value[0] != self.program.pid:
                continue
            if w.get_attributes().map_state != X.IsViewable:
                continue
            geometry = w.get_geometry()
            origin = w.translate_coords(root, 0, 0)
            distance = (abs(-origin.x - ext.x) + abs(-origin.y - ext.y) + abs(geometry.width - ext.width)
                        + abs(geometry.height - ext.height))
            if best_distance is None or distance < best_distance:
                best, best_distance = w, distance
        check(best is not None, f"window '{window.name}' has no X window")
        return best

    def focus(self, acc):
        """Gives acc the keyboard focus, as a click on it would, without a click."""
        # Its window first: with no window manager, a window becomes active only when asked.
        window = top_window(acc)
        if window is not None and window is not acc:
            window.queryComponent().grabFocus()
        acc.queryComponent().grabFocus()
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while time.monotonic() < deadline:
            acc.clear_cache()
            if acc.getState().contains(pyatspi.STATE_FOCUSED):
                return
            time.sleep(0.05)
        raise E2EFailure(f"'{acc.name}' did not take the focus")

    def screenshot(self, label):
        if not self.keep_dir or not self.env:
            return None
        os.makedirs(self.keep_dir, exist_ok=True)
        self.shot_count += 1
        path = os.path.join(self.keep_dir, f"{self.case_name}-{self.shot_count:02d}-{label}.png")
        subprocess.run(["import", "-display", self.env["DISPLAY"], "-window", "root", path],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        return path


def top_window(acc):
    """The top-level window that holds acc."""
    window = acc
    for _ in range(60):
        parent = window.parent
        if parent is None or parent.getRole() == pyatspi.ROLE_APPLICATION:
            return window
        window = parent
    return None


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def _search(root, pred, depth=0):
    if root is None or depth > 40:
        return None
    try:
        if pred(root):
            return root
        n = root.childCount
    except Exception:
        return None
    for i in range(n):
        try:
            child = root.getChildAtIndex(i)
        except Exception:
            continue
        hit = _search(child, pred, depth + 1)
        if hit is not None:
            return hit
    return None


def walk(root, depth=0):
    if root is None or depth > 40:
        return
    yield root
    try:
        n = root.childCount
    except Exception:
        return
    for i in range(n):
        try:
            child = root.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def find_all(root, pred):
    """Everything below root for which pred holds. The tree changes while a window updates: an object
    that goes away while it is asked ("No such object path") is passed over, not a failure."""
    out = []
    for a in walk(root):
        try:
            if pred(a):
                out.append(a)
        except Exception:
            continue
    return out


def texts(root):
    """Names and texts of everything below root, for messages and matching."""
    out = []
    for a in walk(root):
        try:
            if a.name:
                out.append(a.name)
            if a.getRoleName() == "label":
                t = a.queryText()
                s = t.getText(0, -1)
                if s and s != a.name:
                    out.append(s)
        except Exception:
            pass
    return out


def do_action(acc, names):
    action = acc.queryAction()
    available = [action.getName(i) for i in range(action.nActions)]
    for i, n in enumerate(available):
        if n in names:
            action.doAction(i)
            return
    raise E2EFailure(f"'{acc.name}' offers no action {names}; it has {available}")


def check(condition, message):
    if not condition:
        raise E2EFailure(message)


def _run_one(case, args):
    session = Session(os.path.abspath(args.bin), args.keep, case.__name__)
    try:
        session.start()
        case(session)
        return True
    except Exception:
        traceback.print_exc()
        session.screenshot("failure")
        if session.program is not None:
            print("--- program output ---\n" + session.program_output()[-4000:], flush=True)
        return False
    finally:
        session.close()


def run_cases(cases, argv=None):
    """Runs the named cases, each in a process and session of its own; prints a line per case and a summary.

    A process per case, because the accessibility library stays connected to the bus it first found.
    """
    import argparse

    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="folder with lumetra, lumetra-cli and lumetra-sample")
    parser.add_argument("--keep", help="folder for screenshots of the display (on failure and where a case takes one)")
    parser.add_argument("--one", help=argparse.SUPPRESS)
    parser.add_argument("cases", nargs="*", help="cases to run (default: all)")
    args = parser.parse_args(argv)
    if args.one:
        case = next(c for c in cases if c.__name__ == args.one)
        return 0 if _run_one(case, args) else 1
    unknown = set(args.cases) - {c.__name__ for c in cases}
    if unknown:
        parser.error(f"no such case: {', '.join(sorted(unknown))}")
    chosen = [c for c in cases if not args.cases or c.__name__ in args.cases]
    passed = failed = 0
    script = os.path.abspath(sys.argv[0])
    for case in chosen:
        started = time.monotonic()
        cmd = [sys.executable, script, "--bin", args.bin, "--one", case.__name__]
        if args.keep:
            cmd += ["--keep", args.keep]
        try:
            ok = subprocess.run(cmd, timeout=CASE_TIMEOUT).returncode == 0
        except subprocess.TimeoutExpired:
            print(f"{case.__name__} ran longer than {CASE_TIMEOUT} s", flush=True)
            ok = False
        passed += ok
        failed += not ok
        print(f"{'PASS' if ok else 'FAIL'} {case.__name__} ({time.monotonic() - started:.1f} s)", flush=True)
    print(f"{passed} passed, {failed} failed", flush=True)
    return 0 if failed == 0 and chosen else 1
