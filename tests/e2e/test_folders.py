"""Home and XDG folders under names that GBK cannot say: the program, started from a scratch
folder, still writes the skin engine and the skin into the real folders, loads the engine from
there and is skinned, and writes nothing into its current folder or at the root."""

import os

import harness
from harness import dominant, near, skin_colour

# A character GBK lacks, an emoji, a byte that is not UTF-8 (carried in a str by
# surrogateescape, as os.fsdecode gives it) and a backslash, which a program path reads as a
# separator.
FOLDER_NAMES = ("jörg", "家😀", os.fsdecode(b"bad\xff"), "x\\y")

AT_ROOT = ("/SkinEngine.dll", "/longhorn.she")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def mapped_files(pid):
    """The files mapped into the process, as bytes paths (from /proc/<pid>/maps)."""
    files = set()
    with open("/proc/%d/maps" % pid, "rb") as f:
        for line in f:
            fields = line.rstrip(b"\n").split(None, 5)
            if len(fields) == 6:
                files.add(fields[5])
    return files


class FoldersTest(harness.ProgramTestCase):
    def test_folders_that_gbk_cannot_say(self):
        engine = read(harness.ENGINE_LIBRARY)
        skin = read(harness.LONGHORN_SHE)
        for index, name in enumerate(FOLDER_NAMES):
            with self.subTest(ascii(name)):
                for path in AT_ROOT:
                    self.assertFalse(os.path.lexists(path), "%s is there before the start" % path)
                base = os.path.join(self.root, name)
                self.home = os.path.join(base, "home")
                self.data_home = os.path.join(base, "data")
                self.cache_home = os.path.join(base, "cache")
                os.makedirs(self.home)
                start_folder = os.path.join(self.root, "start-%d" % index)
                os.makedirs(start_folder)
                library = os.path.join(self.data_home, "lumivex", "lib", "SkinEngine.dll")
                skin_file = os.path.join(self.cache_home, "lumivex", "skins", "longhorn.she")

                program = self.start(cwd=start_folder)
                window = program.wait_main_window()
                program.wait_tray_icon()  # the window's set-up, and so the skin load, has run

                self.assertEqual(read(library), engine, "SkinEngine.dll in the library folder")
                self.assertEqual(read(skin_file), skin, "longhorn.she in the skin folder")
                self.assertIn(os.fsencode(library), mapped_files(program.pid),
                              "the engine is not loaded from the library folder")
                # The skin engine opened the skin: the close question wears its colours.
                harness.request_close(window)
                dialog = self.wait_close_question(program)
                image = harness.Image(self.shot("close-question-%d" % index))
                colour = dominant(image.colours_in(dialog[1]))
                self.assertTrue(near(colour, skin_colour("window"), 3),
                                "question background %s, longhorn window colour %s"
                                % (colour, skin_colour("window")))
                self.answer(program, dialog, "y")
                self.assertEqual(program.wait_exit(), 0)

                self.assertEqual(os.listdir(start_folder), [], "written into the current folder")
                for path in AT_ROOT:
                    self.assertFalse(os.path.lexists(path), "%s written at the root" % path)


if __name__ == "__main__":
    harness.unittest.main()
