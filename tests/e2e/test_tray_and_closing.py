"""The tray menu and the ways the program ends, driven by real clicks and keys: the menu's three
items, showing a minimised window, the home page in the default browser, the exit item, and the
close question with its Yes and No."""

import os
import time
import unittest

import harness
from harness import near, wait_for


def viewable(window):
    info = harness.window_info(window)
    return bool(info and info["viewable"])


def minimised(window):
    return "_NET_WM_STATE_HIDDEN" in harness.window_states(window) and not viewable(window)


def shown(window):
    return viewable(window) and "_NET_WM_STATE_HIDDEN" not in harness.window_states(window)


def highlight_band(image, x, y, colour):
    """The rows around (x, y) whose pixel in column x has the highlight colour, or None."""
    if not near(image.pixel(x, y), colour, 12):
        return None
    top = y
    while top > 0 and near(image.pixel(x, top - 1), colour, 12):
        top -= 1
    bottom = y
    while bottom + 1 < image.height and near(image.pixel(x, bottom + 1), colour, 12):
        bottom += 1
    return (top, bottom)


class TrayMenuTest(harness.ProgramTestCase):
    def started(self):
        program = self.start()
        window = program.wait_main_window()
        program.wait_tray_icon()
        return program, window

    def test_right_click_pops_up_three_items(self):
        program, window = self.started()
        menu = self.open_tray_menu(program)
        wid, g = menu
        full = self.shot("tray-menu-screen")
        harness.crop(full, g, os.path.join(self.artifacts, "tray-menu.png"))

        # Pointing at each third of the menu lights up a different item: three rows, one per
        # item. (Their captions, in order, are checked by eye on the saved picture.)
        highlight = harness.skin_colour("highlight")
        column = g.x + g.width - 12
        bands = []
        for row in range(3):
            y = g.y + (g.height * (2 * row + 1)) // 6
            harness.run(["xdotool", "mousemove", "--sync", str(g.x + g.width // 2), str(y)])

            def lit():
                image = harness.Image(self.shot("tray-menu-row-%d" % row))
                return highlight_band(image, column, y, highlight)

            bands.append(wait_for(lit, harness.UI_TIMEOUT, "menu row %d to light up" % row,
                                  interval=0.3))
        self.assertEqual(len(set(bands)), 3, "menu rows %s" % bands)
        for upper, lower in zip(bands, bands[1:]):
            self.assertLess(upper[1], lower[0], "rows overlap: %s" % bands)
        heights = [b - a + 1 for a, b in bands]
        self.assertLessEqual(max(heights) - min(heights), 2, "rows of unequal height %s" % bands)
        self.assertGreater(sum(heights), g.height * 0.6, "the menu holds more than three rows")

        # Closing the menu without a choice changes nothing.
        harness.key("Escape")
        wait_for(lambda: not program.menus(), harness.UI_TIMEOUT,
                 "the menu to close")
        self.assertTrue(program.running())
        self.assertTrue(shown(window))
        self.assertEqual(self.browser_calls(), [])
        self.close_with_yes(program, window)

    def test_show_window_item_restores_a_minimised_window(self):
        program, window = self.started()
        harness.run(["xdotool", "windowminimize", "--sync", str(window)])
        wait_for(lambda: minimised(window), harness.UI_TIMEOUT, "the window to be minimised")
        menu = self.open_tray_menu(program)
        self.choose_menu_row(menu, 0)
        wait_for(lambda: shown(window), harness.UI_TIMEOUT,
                 "the window to be shown again and not minimised")
        self.assertIsNotNone(program.tray_icon())
        # Chosen while the window is shown, the item leaves it as it is.
        menu = self.open_tray_menu(program)
        self.choose_menu_row(menu, 0)
        wait_for(lambda: not program.menus(), harness.UI_TIMEOUT,
                 "the menu to close")
        self.assertTrue(shown(window))
        self.close_with_yes(program, window)

    def test_right_click_right_after_a_minimise_and_show_window(self):
        # The click comes while the toolkit is still taking in that the window lost the focus.
        program, window = self.started()
        frame = harness.frame_of(window)
        x, y = program.wait_tray_icon().geometry.centre
        for round_ in range(1, 11):
            # One command: the right click follows the minimise at once.
            harness.run(["xdotool", "windowminimize", "--sync", str(window),
                         "mousemove", "--sync", str(x), str(y), "click", "3"])
            menu = wait_for(program.menus, harness.UI_TIMEOUT,
                            "round %d: the tray menu after one right click" % round_)[0]
            # The menu stays up while a person reads it.
            time.sleep(0.3)
            self.assertEqual([m[0] for m in program.menus()], [menu[0]],
                             "round %d: the menu went away by itself" % round_)
            self.choose_menu_row(menu, 0)
            wait_for(lambda: shown(window), harness.UI_TIMEOUT,
                     "round %d: the window to be shown again and not minimised" % round_)
            self.assertEqual(harness.frame_of(window), frame,
                             "round %d: the window manager let go of the window" % round_)
        self.close_with_yes(program, window)

    def test_home_page_item_opens_the_default_browser(self):
        program, window = self.started()
        for n in (1, 2):
            menu = self.open_tray_menu(program)
            self.choose_menu_row(menu, 1)
            wait_for(lambda: len(self.browser_calls()) >= n, harness.UI_TIMEOUT,
                     "the default browser to be started")
        self.assertEqual(self.browser_calls(), [harness.HOME_PAGE_ADDRESS] * 2)
        # The main window is not touched.
        self.assertTrue(shown(window))
        self.assertTrue(program.running())
        self.close_with_yes(program, window)

    def test_exit_item_ends_the_program(self):
        program, window = self.started()
        menu = self.open_tray_menu(program)
        self.choose_menu_row(menu, 2)
        self.assertEqual(program.wait_exit(), 0)
        self.assertEqual(harness.tray_icons(), [], "the tray icon outlived the program")
        self.assertTrue(os.path.isfile(self.library_path))

    def test_exit_item_while_minimised(self):
        program, window = self.started()
        harness.run(["xdotool", "windowminimize", "--sync", str(window)])
        wait_for(lambda: minimised(window), harness.UI_TIMEOUT, "the window to be minimised")
        menu = self.open_tray_menu(program)
        self.choose_menu_row(menu, 2)
        self.assertEqual(program.wait_exit(), 0)
        self.assertEqual(harness.tray_icons(), [])


class CloseQuestionTest(harness.ProgramTestCase):
    def test_no_keeps_the_window_and_yes_ends(self):
        program = self.start()
        window = program.wait_main_window()
        icon = program.wait_tray_icon()
        before = harness.window_info(window)["geometry"]

        harness.request_close(window)
        dialog = self.wait_close_question(program)
        full = self.shot("close-question-screen")
        harness.crop(full, dialog[1], os.path.join(self.artifacts, "close-question.png"))
        self.assertEqual(harness.transient_for(dialog[0]), window,
                         "the question belongs to the main window")

        # No by a click on its button, by its key, and by Escape (a question dismissed without a
        # button) keeps everything as it was; each new request asks again.
        for round_, answer in enumerate(("click", "n", "Escape")):
            if round_:
                harness.request_close(window)
                dialog = self.wait_close_question(program)
            if answer == "click":
                self.click_button(dialog, "No", 1)
            else:
                self.answer(program, dialog, answer)
            wait_for(lambda: not program.dialogs(harness.CLOSE_TITLE), harness.UI_TIMEOUT,
                     "the question to go away")
            self.assertTrue(program.running(), "the program ended on No")
            self.assertTrue(shown(window))
            self.assertEqual(repr(harness.window_info(window)["geometry"]), repr(before))
            self.assertEqual(program.tray_icon().id, icon.id)

        harness.request_close(window)
        dialog = self.wait_close_question(program)
        self.click_button(dialog, "Yes", 0)
        self.assertEqual(program.wait_exit(), 0)
        self.assertEqual(harness.tray_icons(), [], "the tray icon outlived the program")

    def click_button(self, dialog, label, index):
        """Clicks one of the question's two buttons (Yes on the left, No on the right)."""
        _, geometry = dialog
        image = harness.Image(self.shot("close-question-before-" + label))
        buttons = harness.dialog_buttons(image, geometry)
        self.assertEqual(len(buttons), 2, "the question's buttons: %s" % buttons)
        harness.click(*buttons[index])

    def test_close_request_while_minimised(self):
        program = self.start()
        window = program.wait_main_window()
        icon = program.wait_tray_icon()
        harness.run(["xdotool", "windowminimize", "--sync", str(window)])
        wait_for(lambda: minimised(window), harness.UI_TIMEOUT, "the window to be minimised")

        harness.request_close(window)
        dialog = self.wait_close_question(program)
        self.shot("close-question-minimised")
        self.answer(program, dialog, "n")
        wait_for(lambda: not program.dialogs(harness.CLOSE_TITLE), harness.UI_TIMEOUT,
                 "the question to go away")
        self.assertTrue(program.running())
        self.assertTrue(minimised(window), "No changed the minimised window")
        self.assertEqual(program.tray_icon().id, icon.id)

        harness.request_close(window)
        dialog = self.wait_close_question(program)
        self.answer(program, dialog, "y")
        self.assertEqual(program.wait_exit(), 0)
        self.assertEqual(harness.tray_icons(), [])


if __name__ == "__main__":
    unittest.main()
