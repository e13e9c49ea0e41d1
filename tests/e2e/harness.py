"""Shared harness for the whole-program tests.

Each test runs the real program as a user would start it, in the X display that
with_display.sh set up (Xvfb, openbox, trayer), with private home and XDG folders,
and drives it with real input through xdotool. Every wait is a bounded poll.
"""

import http.server
import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import unittest
import urllib.parse
import zlib

PROGRAM = os.environ.get("LUMIVEX_PROGRAM", "")
ENGINE_LIBRARY = os.environ.get("LUMIVEX_SKIN_ENGINE_FILE", "")
LONGHORN_SHE = os.environ.get("LUMIVEX_LONGHORN_SHE", "")
LONGHORN_SOURCE = os.environ.get("LUMIVEX_LONGHORN_SKIN_SOURCE", "")
LIVE_PAGE_ADDRESS = os.environ.get("LUMIVEX_LIVE_PAGE_ADDRESS", "")
HOME_PAGE_ADDRESS = os.environ.get("LUMIVEX_HOME_PAGE_ADDRESS", "")
CONTACT_MAIL_ADDRESS = os.environ.get("LUMIVEX_CONTACT_MAIL_ADDRESS", "")
ARTIFACTS = os.environ.get("LUMIVEX_E2E_ARTIFACTS") or os.path.join(
    tempfile.gettempdir(), "lumivex-e2e-artifacts")

# Bounds for the waits. The browser engine needs a few seconds to start on a slow machine.
START_TIMEOUT = 60.0
UI_TIMEOUT = 15.0
EXIT_TIMEOUT = 20.0

# The main window's title: the product name, " —— E-mail:", the contact address, "(联络邮箱)".
TITLE_PREFIX = "Lumivex \u2014\u2014 E-mail:"
CLOSE_TITLE = "关闭程序"

# The colour of the local live page; it stands out against any skin colour.
PAGE_COLOUR = (0xC8, 0x3C, 0x8C)


def loopback_port(address):
    """The port of an http://127.0.0.1:PORT/ address, or None for any other address."""
    parts = urllib.parse.urlsplit(address)
    if parts.scheme == "http" and parts.hostname == "127.0.0.1" and parts.port:
        return parts.port
    return None


def address_path(address):
    return urllib.parse.urlsplit(address).path or "/"


def wait_for(condition, timeout, what, interval=0.1):
    """Polls condition() until it gives a true value and returns that value; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise AssertionError("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def run(args, timeout=10.0, check=False):
    """Runs a short X tool and gives its standard output as text ('' when it fails)."""
    try:
        done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              timeout=timeout, check=False)
    except subprocess.TimeoutExpired:
        if check:
            raise
        return ""
    if check and done.returncode != 0:
        raise AssertionError("%s failed with %d" % (" ".join(args), done.returncode))
    return done.stdout.decode("utf-8", errors="replace")


def skin_colour(key):
    """A colour of the longhorn skin, read from the packed skin file that the program carries:
    ".SHE", the body's length, then the zlib-packed body of 'key = #rrggbb' lines."""
    with open(LONGHORN_SHE, "rb") as f:
        data = f.read()
    assert data[:4] == b".SHE", "not a skin file: %s" % LONGHORN_SHE
    body = zlib.decompress(data[8:]).decode("utf-8")
    for line in body.splitlines():
        m = re.match(r"\s*%s\s*=\s*#([0-9a-fA-F]{6})\s*$" % re.escape(key), line)
        if m:
            v = m.group(1)
            return (int(v[0:2], 16), int(v[2:4], 16), int(v[4:6], 16))
    raise AssertionError("no %s colour in %s" % (key, LONGHORN_SHE))


# ---------------------------------------------------------------------------------------------
# The local web server


class RecordingServer:
    """Serves the live page and the home page on the loopback address and records every request."""

    def __init__(self, port):
        self.requests = []  # (path, monotonic time)
        self.mouse_downs = []  # (x, y) in the page's coordinates, as the page reported them
        self._lock = threading.Lock()
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                parts = urllib.parse.urlsplit(self.path)
                path = parts.path
                with server._lock:
                    server.requests.append((path, time.monotonic()))
                    if path == "/mousedown":
                        query = urllib.parse.parse_qs(parts.query)
                        server.mouse_downs.append((int(query["x"][0]), int(query["y"][0])))
                body = server.page_for(path)
                if body is None:
                    self.send_error(404)
                    return
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-store")
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        http.server.ThreadingHTTPServer.allow_reuse_address = True
        self._httpd = wait_for(lambda: self._bind(port, Handler), 20,
                               "port %d on 127.0.0.1 to be free (another process holds it)" % port,
                               interval=0.5)
        self._httpd.daemon_threads = True
        self._thread = threading.Thread(target=self._httpd.serve_forever, daemon=True)
        self._thread.start()

    @staticmethod
    def _bind(port, handler):
        try:
            return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        except OSError:
            return None

    def page_for(self, path):
        if path == address_path(LIVE_PAGE_ADDRESS):
            colour = "#%02x%02x%02x" % PAGE_COLOUR
            # A page of one colour that reports once it has loaded, and reports every mouse
            # button press with its place in the page.
            return ("<!doctype html><html><head><meta charset='utf-8'><title>live</title>"
                    "<style>html,body{margin:0;height:100%%;overflow:hidden;background:%s}</style>"
                    "</head><body><script>window.addEventListener('load',function(){"
                    "fetch('/loaded').catch(function(){});});"
                    "document.addEventListener('mousedown',function(e){"
                    "fetch('/mousedown?x='+e.clientX+'&y='+e.clientY).catch(function(){});});"
                    "</script></body></html>"
                    % colour).encode()
        if path == address_path(HOME_PAGE_ADDRESS):
            return b"<!doctype html><html><body>home</body></html>"
        if path in ("/loaded", "/mousedown"):
            return b""
        return None

    def paths(self):
        with self._lock:
            return [path for path, _ in self.requests]

    def count(self, path):
        return self.paths().count(path)

    def mouse_downs_seen(self):
        with self._lock:
            return list(self.mouse_downs)

    def close(self):
        self._httpd.shutdown()
        self._httpd.server_close()
        self._thread.join(timeout=5)


# ---------------------------------------------------------------------------------------------
# Windows of the display


class Geometry:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    @property
    def centre(self):
        return (self.x + self.width // 2, self.y + self.height // 2)

    def __repr__(self):
        return "%dx%d+%d+%d" % (self.width, self.height, self.x, self.y)


_TREE_LINE = re.compile(
    r'^(\s*)(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)): \((.*)\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)'
    r'\s+\+(-?\d+)\+(-?\d+)\s*$')


class TreeWindow:
    def __init__(self, depth, wid, name, wm_class, width, height, abs_x, abs_y):
        self.depth = depth
        self.id = wid
        self.name = name
        self.wm_class = wm_class
        self.geometry = Geometry(abs_x, abs_y, width, height)


def window_tree(root="-root", children_only=False):
    """All windows under root (xwininfo -tree), in order, with their depth; with children_only,
    the direct children alone."""
    args = ["xwininfo", "-children" if children_only else "-tree"]
    args += ["-root"] if root == "-root" else ["-id", str(root)]
    windows = []
    for line in run(args).splitlines():
        m = _TREE_LINE.match(line)
        if m:
            windows.append(TreeWindow(len(m.group(1)), int(m.group(2), 16), m.group(3),
                                      m.group(4), int(m.group(5)), int(m.group(6)),
                                      int(m.group(9)), int(m.group(10))))
    return windows


def window_info(wid):
    """Absolute geometry and map state of one window, or None when it is gone."""
    out = run(["xwininfo", "-id", str(wid)])
    values = {}
    for key, pattern in (("x", r"Absolute upper-left X:\s+(-?\d+)"),
                         ("y", r"Absolute upper-left Y:\s+(-?\d+)"),
                         ("width", r"Width:\s+(\d+)"), ("height", r"Height:\s+(\d+)"),
                         ("map", r"Map State:\s+(\w+)")):
        m = re.search(pattern, out)
        if not m:
            return None
        values[key] = m.group(1)
    return {"geometry": Geometry(int(values["x"]), int(values["y"]), int(values["width"]),
                                 int(values["height"])),
            "viewable": values["map"] == "IsViewable"}


def _unescape(text):
    # xprop prints texts between quotes with C escapes for bytes it cannot show.
    raw = re.sub(rb"\\([0-7]{3})", lambda m: bytes([int(m.group(1), 8)]), text.encode("utf-8"))
    return raw.replace(b'\\"', b'"').replace(b"\\\\", b"\\").decode("utf-8", errors="replace")


def window_property(wid, name):
    """A property of a window as xprop shows it (after '=' or ':'), or None when it is not set."""
    out = run(["xprop", "-id", str(wid), name]).strip()
    m = re.match(r"^%s(?:\([^)]*\))?(?:\s*=\s?|:\s*)(.*)$" % re.escape(name), out, re.S)
    if not m or m.group(1).strip() in ("not found.", "no such atom on any window."):
        return None
    value = m.group(1).strip()
    if value.startswith('"') and value.endswith('"'):
        return _unescape(value[1:-1])
    return value


def frame_of(wid):
    """The window that the window manager put around this one (its parent), or None."""
    m = re.search(r"Parent window id: (0x[0-9a-f]+)", run(["xwininfo", "-children", "-id", str(wid)]))
    return int(m.group(1), 16) if m else None


def transient_for(wid):
    """The window that this one belongs to (WM_TRANSIENT_FOR), or None."""
    m = re.search(r"0x[0-9a-f]+", window_property(wid, "WM_TRANSIENT_FOR") or "")
    return int(m.group(0), 16) if m else None


def window_states(wid):
    value = window_property(wid, "_NET_WM_STATE") or ""
    return {s.strip() for s in value.split(",") if s.strip()}


def windows_of(pid):
    """Ids of the windows that carry the process id (Qt sets _NET_WM_PID on its windows)."""
    return [int(w) for w in run(["xdotool", "search", "--pid", str(pid)]).split()]


def window_type(wid):
    return window_property(wid, "_NET_WM_WINDOW_TYPE") or ""


def trayer_panel():
    """The trayer panel window that holds the embedded tray icons, or None."""
    for w in window_tree():
        if w.wm_class.replace('"', "").split() == ["panel", "trayer"]:
            return w
    return None


def tray_icons():
    """The icon windows that are embedded in trayer (client windows that are not trayer's own)."""
    panel = trayer_panel()
    if panel is None:
        return []
    icons = []
    for w in window_tree(panel.id):
        cls = w.wm_class.replace('"', "").split()
        if cls and "trayer" not in cls and w.geometry.width > 1 and w.geometry.height > 1:
            icons.append(w)
    return icons


def screenshot(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    run(["import", "-window", "root", path], timeout=30, check=True)
    return path


def crop(source, geometry, path):
    run(["convert", source, "-crop", repr(geometry), "+repage", path], timeout=30, check=True)
    return path


class Image:
    """An RGB image read from a file through ImageMagick (as PPM)."""

    def __init__(self, path):
        data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], stdout=subprocess.PIPE,
                              check=True, timeout=30).stdout
        # P6 header: magic, width, height, maximum, each separated by white space.
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            start = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[start:pos])
        pos += 1
        assert fields[0] == b"P6", fields[0]
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos:]

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def colours_in(self, geometry):
        """How often each colour occurs inside the rectangle."""
        counts = {}
        for y in range(max(0, geometry.y), min(self.height, geometry.y + geometry.height)):
            for x in range(max(0, geometry.x), min(self.width, geometry.x + geometry.width)):
                c = self.pixel(x, y)
                counts[c] = counts.get(c, 0) + 1
        return counts


def near(colour, expected, tolerance=8):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


def dominant(counts):
    return max(counts.items(), key=lambda item: item[1])[0]


def dialog_buttons(image, geometry):
    """The centres of the buttons in a dialog's bottom row, left to right: on the lowest line
    that crosses them, the runs of pixels that differ from the dialog's background."""
    background = dominant(image.colours_in(geometry))
    for y in range(geometry.y + geometry.height - 4, geometry.y + geometry.height // 2, -1):
        runs = []
        start = None
        for x in range(geometry.x + 2, geometry.x + geometry.width - 2):
            differs = not near(image.pixel(x, y), background, 6)
            if differs and start is None:
                start = x
            elif not differs and start is not None:
                runs.append((start, x - 1))
                start = None
        if start is not None:
            runs.append((start, geometry.x + geometry.width - 3))
        wide = [r for r in runs if r[1] - r[0] >= 30]
        if len(wide) >= 2:
            return [((a + b) // 2, y - 6) for a, b in wide]
    return []


def click(x, y, button=1):
    run(["xdotool", "mousemove", "--sync", str(x), str(y)])
    run(["xdotool", "click", str(button)])


def key(name, window=None):
    args = ["xdotool", "key"]
    if window is not None:
        args += ["--window", str(window)]
    run(args + [name])


def request_close(wid):
    """Asks the window manager to close the window, as its close button does: openbox answers
    _NET_CLOSE_WINDOW with a WM_DELETE_WINDOW message to the client."""
    import ctypes
    import ctypes.util

    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = x11.XOpenDisplay(None)
    if not display:
        raise AssertionError("cannot open the display")
    try:
        event = Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.send_event = 1
        event.xclient.display = display
        event.xclient.window = wid
        event.xclient.message_type = x11.XInternAtom(display, b"_NET_CLOSE_WINDOW", 0)
        event.xclient.format = 32
        event.xclient.l[0] = 0  # current time
        event.xclient.l[1] = 2  # the request comes from a pager, as from the user
        substructure = (1 << 19) | (1 << 20)
        x11.XSendEvent(display, x11.XDefaultRootWindow(display), 0, substructure,
                       ctypes.byref(event))
        x11.XFlush(display)
    finally:
        x11.XCloseDisplay(display)


# ---------------------------------------------------------------------------------------------
# The program under test


class Program:
    """One run of the program with the test's private folders."""

    def __init__(self, env, log_path, cwd=None):
        self.log_path = log_path
        self._log = open(log_path, "ab")
        # A session of its own, so that the browser engine's helper processes can be ended with it.
        self.proc = subprocess.Popen([PROGRAM], env=env, stdin=subprocess.DEVNULL,
                                     stdout=self._log, stderr=subprocess.STDOUT,
                                     start_new_session=True, cwd=cwd)
        self.pid = self.proc.pid

    def running(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=EXIT_TIMEOUT):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end within %.0f s" % timeout)

    def stop(self):
        if self.proc.poll() is None:
            try:
                os.killpg(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass
        else:
            # Helper processes of a program that has ended may linger for a moment.
            try:
                os.killpg(self.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
        self._log.close()

    def log_tail(self, lines=40):
        try:
            with open(self.log_path, "rb") as f:
                text = f.read().decode("utf-8", errors="replace")
        except OSError:
            return ""
        return "\n".join(text.splitlines()[-lines:])

    # --- windows of this run

    def main_windows(self):
        """Client windows of this run whose title is the main window's."""
        found = []
        for wid in windows_of(self.pid):
            name = window_property(wid, "_NET_WM_NAME") or window_property(wid, "WM_NAME") or ""
            if name.startswith(TITLE_PREFIX):
                found.append(wid)
        return found

    def main_window(self):
        """The main window of this run as it stands now (viewable), or None."""
        for wid in self.main_windows():
            info = window_info(wid)
            if info and info["viewable"]:
                return wid
        return None

    def wait_main_window(self, timeout=START_TIMEOUT, settle=1.0):
        """Waits for the main window and gives its id once it has settled: the toolkit may
        replace the first native window when the browser view comes up, so the id counts once
        the tray icon is up and the same window has stayed for `settle` seconds."""

        def shown():
            if not self.running():
                raise AssertionError("the program ended (code %s) before its window showed:\n%s"
                                     % (self.proc.returncode, self.log_tail()))
            return self.main_window()

        wait_for(shown, timeout, "the main window")
        if not settle:
            return self.main_window()
        self.wait_tray_icon(timeout)
        state = {"id": None, "since": 0.0}

        def settled():
            wid = shown()
            now = time.monotonic()
            if wid != state["id"]:
                state["id"], state["since"] = wid, now
                return None
            return wid if wid and now - state["since"] >= settle else None

        return wait_for(settled, timeout, "the main window to settle")

    def popups(self):
        """Mapped pop-up windows of this run (menus and tooltips: override-redirect windows on
        the root window), as (id, geometry, window type)."""
        top_level = {w.id for w in window_tree(children_only=True)}
        found = []
        for wid in windows_of(self.pid):
            if wid not in top_level:
                continue  # the tray icon sits inside trayer
            out = run(["xwininfo", "-id", str(wid)])
            if "Override Redirect State: yes" not in out:
                continue
            info = window_info(wid)
            if info and info["viewable"]:
                found.append((wid, info["geometry"], window_type(wid)))
        return found

    def tooltips(self):
        return [(wid, g) for wid, g, kind in self.popups() if "TOOLTIP" in kind]

    def menus(self):
        return [(wid, g) for wid, g, kind in self.popups() if "TOOLTIP" not in kind]

    def dialogs(self, title):
        """Mapped windows of this run with this title."""
        found = []
        for wid in windows_of(self.pid):
            if window_property(wid, "_NET_WM_NAME") == title:
                info = window_info(wid)
                if info and info["viewable"]:
                    found.append((wid, info["geometry"]))
        return found

    def tray_icon(self):
        """This run's icon in trayer, or None."""
        icons = tray_icons()
        mine = [w for w in icons if window_property(w.id, "_NET_WM_PID") == str(self.pid)]
        if mine:
            return mine[0]
        # An icon window without a process id still counts when it is the only icon.
        return icons[0] if len(icons) == 1 else None

    def wait_tray_icon(self, timeout=UI_TIMEOUT):
        return wait_for(self.tray_icon, timeout, "the tray icon in trayer")


class ProgramTestCase(unittest.TestCase):
    """Private folders per test, the local web server when the build points at it, and the
    program's end in tearDown whatever happened."""

    needs_server = False

    def setUp(self):
        if not PROGRAM or not os.access(PROGRAM, os.X_OK):
            self.fail("LUMIVEX_PROGRAM does not name the program: %r" % PROGRAM)
        if not os.environ.get("DISPLAY"):
            self.fail("no DISPLAY: run the tests through with_display.sh")
        self.root = tempfile.mkdtemp(prefix="lumivex-e2e-")
        self.home = self._dir("home")
        self.data_home = self._dir("data")
        self.cache_home = self._dir("cache")
        self.config_home = self._dir("config")
        self.runtime_dir = self._dir("runtime")
        os.chmod(self.runtime_dir, 0o700)
        self.library_path = os.path.join(self.data_home, "lumivex", "lib", "SkinEngine.dll")
        self.skin_path = os.path.join(self.cache_home, "lumivex", "skins", "longhorn.she")
        self.browser_log = os.path.join(self.root, "browser.log")
        self._install_recording_browser()
        self.programs = []
        self.server = None
        port = loopback_port(LIVE_PAGE_ADDRESS)
        if port is not None:
            self.server = RecordingServer(port)
        elif self.needs_server:
            self.skipTest("the live page address is not on the loopback address")
        self.artifacts = os.path.join(ARTIFACTS, self.id().split(".", 1)[-1])
        # Park the pointer away from the tray and the window.
        run(["xdotool", "mousemove", "5", "700"])

    def tearDown(self):
        for program in self.programs:
            if program.running():
                sys_log = program.log_tail()
                program.stop()
                print("\n--- the program was still running; its output:\n" + sys_log)
            else:
                program.stop()
        if self.server is not None:
            self.server.close()
        # Let the tray host drop the icon of a killed program before the next test looks.
        try:
            wait_for(lambda: not tray_icons(), 10, "the tray to be empty")
        except AssertionError:
            pass
        shutil.rmtree(self.root, ignore_errors=True)

    def _dir(self, name):
        path = os.path.join(self.root, name)
        os.makedirs(path)
        return path

    def _install_recording_browser(self):
        """Makes a recorder the desktop's default web browser: it appends each address it is
        given to browser.log."""
        recorder = os.path.join(self.root, "recorder.sh")
        with open(recorder, "w") as f:
            f.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' % self.browser_log)
        os.chmod(recorder, 0o755)
        self.recorder = recorder
        apps = os.path.join(self.data_home, "applications")
        os.makedirs(apps)
        with open(os.path.join(apps, "lumivex-test-recorder.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Recorder\n"
                    "Exec=%s %%u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n"
                    % recorder)
        with open(os.path.join(self.config_home, "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\n"
                    "x-scheme-handler/http=lumivex-test-recorder.desktop\n"
                    "x-scheme-handler/https=lumivex-test-recorder.desktop\n")

    def environment(self):
        env = dict(os.environ)
        for name in ("XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID",
                     "KDE_FULL_SESSION", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"):
            env.pop(name, None)
        env.update({
            "HOME": self.home,
            "XDG_DATA_HOME": self.data_home,
            "XDG_CACHE_HOME": self.cache_home,
            "XDG_CONFIG_HOME": self.config_home,
            "XDG_RUNTIME_DIR": self.runtime_dir,
            "BROWSER": self.recorder,
        })
        return env

    def start(self, cwd=None):
        log = os.path.join(self.root, "program-%d.log" % (len(self.programs) + 1))
        program = Program(self.environment(), log, cwd)
        self.programs.append(program)
        return program

    def browser_calls(self):
        try:
            with open(self.browser_log) as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def shot(self, name):
        return screenshot(os.path.join(self.artifacts, name + ".png"))

    # --- common roads

    def wait_close_question(self, program, timeout=UI_TIMEOUT):
        found = wait_for(lambda: program.dialogs(CLOSE_TITLE), timeout,
                         'the question titled "%s"' % CLOSE_TITLE)
        return found[0]

    def answer(self, program, dialog, letter):
        """Answers the question by the button's key (y or n) while the question has the focus."""
        wid, _ = dialog
        run(["xdotool", "windowactivate", "--sync", str(wid)], timeout=5)
        wait_for(lambda: run(["xdotool", "getactivewindow"]).strip() == str(wid), 5,
                 "the question to have the focus")
        key(letter)

    def close_with_yes(self, program, window):
        request_close(window)
        dialog = self.wait_close_question(program)
        self.answer(program, dialog, "y")
        code = program.wait_exit()
        self.assertEqual(code, 0, "exit code after Yes")

    def open_tray_menu(self, program):
        """One right click on the tray icon, as a person gives it; the menu must come up."""
        icon = program.wait_tray_icon()
        x, y = icon.geometry.centre
        run(["xdotool", "mousemove", "--sync", str(x), str(y)])
        run(["xdotool", "click", "3"])
        return wait_for(program.menus, UI_TIMEOUT, "the tray menu after one right click")[0]

    def choose_menu_row(self, menu, row, rows=3):
        """Clicks the middle of one of the menu's rows (the menu holds only its items)."""
        _, geometry = menu
        x = geometry.x + geometry.width // 2
        y = geometry.y + (geometry.height * (2 * row + 1)) // (2 * rows)
        click(x, y, 1)
