// Runs the window tests with one application object and private folders for everything the run
// time or the browser engine writes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "engine_setup.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // A death test's child runs only its test again, with its own application.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  QTemporaryDir home;
  for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
    qputenv(name, home.path().toLocal8Bit() + '/' + name);
  }
  lumivex::qt::PrepareBrowserEngine();
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
