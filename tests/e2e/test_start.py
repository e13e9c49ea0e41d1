"""Starting the program: the skin engine library on disk before the window, a present library
left alone, a start that cannot write it, and the end of a run through the close question."""

import os
import time
import unittest

import harness
from harness import wait_for


def read(path):
    with open(path, "rb") as f:
        return f.read()


class StartTest(harness.ProgramTestCase):
    def expected_library(self):
        self.assertTrue(harness.ENGINE_LIBRARY, "LUMIVEX_SKIN_ENGINE_FILE is not set")
        return read(harness.ENGINE_LIBRARY)

    def test_first_start_writes_library_before_the_window_shows(self):
        expected = self.expected_library()
        self.assertFalse(os.path.exists(self.library_path))
        program = self.start()

        seen_file_first = []

        def window_shown():
            # The file is checked at the moment the window is seen: it must be complete by then.
            wid = None
            for candidate in program.main_windows():
                info = harness.window_info(candidate)
                if info and info["viewable"]:
                    wid = candidate
            if wid is None:
                if not program.running():
                    raise AssertionError("the program ended early:\n" + program.log_tail())
                return None
            seen_file_first.append(os.path.isfile(self.library_path)
                                   and read(self.library_path) == expected)
            return wid

        window = wait_for(window_shown, harness.START_TIMEOUT, "the main window", interval=0.02)
        self.assertTrue(seen_file_first[0],
                        "SkinEngine.dll was not complete in the library folder when the window "
                        "first showed")
        program.wait_tray_icon()
        self.close_with_yes(program, window)
        # Nothing that the program wrote is removed at its end.
        self.assertEqual(read(self.library_path), expected)
        self.assertTrue(os.path.isfile(self.skin_path), "the skin file is gone after the end")

    def test_present_library_is_left_untouched(self):
        expected = self.expected_library()
        # A file of that name counts as present whatever it holds.
        for label, contents in (("empty", b""), ("damaged", b"not a library\0" * 7),
                                ("previous start", None)):
            with self.subTest(label):
                os.makedirs(os.path.dirname(self.library_path), exist_ok=True)
                if contents is None:
                    if os.path.exists(self.library_path):
                        os.remove(self.library_path)
                    first = self.start()
                    window = first.wait_main_window()
                    first.wait_tray_icon()
                    self.close_with_yes(first, window)
                    contents = expected
                else:
                    with open(self.library_path, "wb") as f:
                        f.write(contents)
                past = time.time() - 3 * 24 * 3600
                os.utime(self.library_path, (past, past))
                before = os.stat(self.library_path)

                program = self.start()
                window = program.wait_main_window()
                program.wait_tray_icon()  # the set-up of the window has run by now
                after = os.stat(self.library_path)
                self.assertEqual(read(self.library_path), contents)
                self.assertEqual((after.st_ino, after.st_mtime_ns, after.st_size),
                                 (before.st_ino, before.st_mtime_ns, before.st_size),
                                 "the present SkinEngine.dll was written again")
                self.close_with_yes(program, window)
                self.assertEqual(read(self.library_path), contents)

    def test_unwritable_library_folder_does_not_stop_the_window(self):
        # A plain file where the library folder belongs: no one, root included, can create the
        # folder or a file inside it.
        os.makedirs(os.path.join(self.data_home, "lumivex"))
        blocker = os.path.join(self.data_home, "lumivex", "lib")
        with open(blocker, "wb") as f:
            f.write(b"in the way")
        program = self.start()
        window = program.wait_main_window()
        program.wait_tray_icon()
        self.assertFalse(os.path.exists(self.library_path))
        with open(blocker, "rb") as f:
            self.assertEqual(f.read(), b"in the way")
        self.close_with_yes(program, window)


if __name__ == "__main__":
    unittest.main()
