"""The main window's set-up as a user meets it: the title, the live page filling the window, the
tray icon with its tooltip, and the longhorn skin written and applied; a skin that cannot be
written or an engine that cannot be loaded still leaves a working window."""

import os
import shutil
import unittest

import harness
from harness import dominant, near, skin_colour, wait_for

LIVE_PATH = harness.address_path(harness.LIVE_PAGE_ADDRESS)
# The middle of the see-through label (left 224, top 272, 96 by 28) in the client area, which is
# also where the page begins.
LABEL_MIDDLE = (224 + 96 // 2, 272 + 28 // 2)


class WindowSetupTest(harness.ProgramTestCase):
    needs_server = True

    def wait_page_loaded(self, loaded_before=0):
        wait_for(lambda: self.server.count("/loaded") > loaded_before or None,
                 harness.START_TIMEOUT, "the live page to load")

    def client_geometry(self, window):
        info = harness.window_info(window)
        self.assertIsNotNone(info, "the main window is gone")
        return info["geometry"]

    def assert_page_fills(self, window, name):
        """The page's colour reaches every edge of the client area."""

        def filled():
            g = self.client_geometry(window)
            image = harness.Image(self.shot(name))
            points = [(g.x + dx, g.y + dy)
                      for dx in (0, g.width // 2, g.width - 1)
                      for dy in (0, g.height // 2, g.height - 1)]
            wrong = [(p, image.pixel(*p)) for p in points
                     if not near(image.pixel(*p), harness.PAGE_COLOUR)]
            self.last_wrong = (g, wrong)
            return not wrong

        self.last_wrong = None
        try:
            wait_for(filled, harness.UI_TIMEOUT, "the page to fill the client area", interval=0.5)
        except AssertionError:
            self.fail("the live page does not cover the client area %s; other colours at %s"
                      % self.last_wrong)

    def test_title_live_page_once_and_view_follows_the_window(self):
        program = self.start()
        window = program.wait_main_window()
        title = harness.window_property(window, "_NET_WM_NAME")
        self.assertEqual(title, harness.TITLE_PREFIX + harness.CONTACT_MAIL_ADDRESS + "(联络邮箱)")

        self.wait_page_loaded()
        self.assert_page_fills(window, "page-fills-window")

        # A user's resize: the view follows the new client area.
        harness.run(["xdotool", "windowsize", "--sync", str(window), "900", "620"])
        wait_for(lambda: self.client_geometry(window).width == 900, harness.UI_TIMEOUT,
                 "the window to take its new size")
        self.assert_page_fills(window, "page-fills-resized-window")

        # Minimised and shown again through the tray menu: the page is not opened anew.
        harness.run(["xdotool", "windowminimize", "--sync", str(window)])
        menu = self.open_tray_menu(program)
        self.choose_menu_row(menu, 0)
        wait_for(lambda: (harness.window_info(window) or {}).get("viewable"), harness.UI_TIMEOUT,
                 "the window to show again")

        self.close_with_yes(program, window)
        self.assertEqual(self.server.count(LIVE_PATH), 1,
                         "requests for the live page in one run: %s" % self.server.paths())

    def test_click_on_the_transparent_label_reaches_the_page(self):
        program = self.start()
        window = program.wait_main_window()
        self.wait_page_loaded()
        # Drawn, so the page takes input.
        self.assert_page_fills(window, "page-under-label")
        origin = self.client_geometry(window)
        x, y = LABEL_MIDDLE
        harness.click(origin.x + x, origin.y + y)
        downs = wait_for(self.server.mouse_downs_seen, harness.UI_TIMEOUT,
                         "the page to report a mouse-down")
        self.assertEqual(downs, [LABEL_MIDDLE], "mouse-downs the page saw (client area at %s)"
                         % origin)
        self.close_with_yes(program, window)

    def test_tray_icon_and_its_tooltip(self):
        program = self.start()
        program.wait_main_window()
        icon = program.wait_tray_icon()
        self.assertGreaterEqual(min(icon.geometry.width, icon.geometry.height), 8, icon.geometry)

        x, y = icon.geometry.centre
        harness.run(["xdotool", "mousemove", "--sync", str(x), str(y)])
        # A small move on the icon, as a hand makes, so that the hover is noticed.
        harness.run(["xdotool", "mousemove_relative", "--sync", "1", "1"])
        tips = wait_for(program.tooltips, harness.UI_TIMEOUT, "the tray icon's tooltip")
        _, tip = tips[0]
        full = self.shot("tray-tooltip-screen")
        harness.crop(full, tip, os.path.join(self.artifacts, "tray-tooltip.png"))
        # "Lumivex" in one line: wider than high and not a long text.
        self.assertTrue(tip.width > tip.height and tip.width < 200, "tooltip %s" % tip)
        # The skin draws tooltips too.
        counts = harness.Image(full).colours_in(tip)
        self.assertTrue(near(dominant(counts), skin_colour("tooltip_base"), 3),
                        "tooltip background %s, skin %s" % (dominant(counts),
                                                            skin_colour("tooltip_base")))

    def test_longhorn_skin_written_and_applied(self):
        # A stale file of that name is replaced on every start.
        os.makedirs(os.path.dirname(self.skin_path))
        with open(self.skin_path, "wb") as f:
            f.write(b"stale")
        program = self.start()
        window = program.wait_main_window()
        program.wait_tray_icon()
        with open(harness.LONGHORN_SHE, "rb") as f:
            expected = f.read()
        with open(self.skin_path, "rb") as f:
            self.assertEqual(f.read(), expected, "longhorn.she in the skin folder")

        # The look: the close question is drawn in the skin's window colour.
        harness.request_close(window)
        _, box = self.wait_close_question(program)
        image = harness.Image(self.shot("close-question-longhorn"))
        self.assertTrue(near(dominant(image.colours_in(box)), skin_colour("window"), 3),
                        "question background %s, longhorn window colour %s"
                        % (dominant(image.colours_in(box)), skin_colour("window")))
        self.answer(program, program.dialogs(harness.CLOSE_TITLE)[0], "y")
        self.assertEqual(program.wait_exit(), 0)

    def test_window_works_without_a_skin(self):
        cases = (
            ("skin folder unwritable", "skin-folder"),
            ("engine library damaged", "damaged"),
            ("engine library empty", "empty"),
            # An interrupted copy of a home folder leaves such a file; loaded, it would crash
            # the program at every start.
            ("engine library cut off", "cut-off"),
        )
        with open(harness.ENGINE_LIBRARY, "rb") as f:
            cut_off = f.read()[:50000]
        contents = {"damaged": b"\x7fELF garbage" * 100, "empty": b"", "cut-off": cut_off}
        for label, case in cases:
            with self.subTest(label):
                before = self.server.count(LIVE_PATH)
                loaded_before = self.server.count("/loaded")
                lumivex_cache = os.path.join(self.cache_home, "lumivex")
                os.makedirs(os.path.dirname(self.library_path), exist_ok=True)
                if os.path.exists(self.library_path):
                    os.remove(self.library_path)
                if os.path.isdir(lumivex_cache):
                    shutil.rmtree(lumivex_cache)
                if case == "skin-folder":
                    # A plain file where the skin folder belongs stops root as well.
                    os.makedirs(lumivex_cache)
                    with open(os.path.join(lumivex_cache, "skins"), "wb") as f:
                        f.write(b"in the way")
                else:
                    with open(self.library_path, "wb") as f:
                        f.write(contents[case])
                program = self.start()
                window = program.wait_main_window()
                program.wait_tray_icon()
                wait_for(lambda: self.server.count(LIVE_PATH) > before or None,
                         harness.START_TIMEOUT, "the live page request")
                self.wait_page_loaded(loaded_before)
                if case != "skin-folder":
                    # The engine could not be loaded, so the look is not longhorn's.
                    harness.request_close(window)
                    _, box = self.wait_close_question(program)
                    image = harness.Image(self.shot("close-question-unskinned-" + case))
                    self.assertFalse(
                        near(dominant(image.colours_in(box)), skin_colour("window"), 1),
                        "the longhorn look appeared without a working engine")
                    self.answer(program, program.dialogs(harness.CLOSE_TITLE)[0], "y")
                    self.assertEqual(program.wait_exit(), 0)
                    with open(self.library_path, "rb") as f:
                        self.assertEqual(f.read(), contents[case], "the engine file was changed")
                    # One line tells which file was not loaded, and why.
                    said = [line for line in program.log_tail(400).splitlines()
                            if "Skin engine not loaded" in line]
                    self.assertEqual(len(said), 1, program.log_tail())
                    self.assertIn(self.library_path + ": ", said[0])
                else:
                    self.close_with_yes(program, window)


if __name__ == "__main__":
    unittest.main()
