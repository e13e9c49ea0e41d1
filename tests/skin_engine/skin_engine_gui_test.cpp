// The skin engine library as the program meets it: written out from the program's stored bytes,
// loaded by its exact path, and given GBK program paths with backslashes. Runs in a real display.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/stored_files.h"
#include "runtime/gbk_text.h"
#include "skin_reader.h"

namespace lumivex::skin_engine {
namespace {

using AttachEx = int (*)(const char*, const char*);
using Attach = int (*)(const char*);

struct BuiltInSkin {
  const char* name;
  Bytes (*bytes)();
};

const std::vector<BuiltInSkin>& BuiltIns() {
  static const std::vector<BuiltInSkin> skins = {
      {"darkroyale", resources::DarkRoyaleSkin}, {"dogmax", resources::DogmaxSkin},
      {"homestead", resources::HomesteadSkin},   {"longhorn", resources::LonghornSkin},
      {"pixos", resources::PixosSkin},           {"qq2008", resources::Qq2008Skin},
      {"royale", resources::RoyaleSkin},         {"classic", resources::ClassicSkin}};
  return skins;
}

QColor ToQColor(const Colour& c) { return QColor(c.red, c.green, c.blue); }

bool WriteFile(const QString& path, Bytes bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

// The way the program names a file: GBK, Windows separators, folder text ending with one.
GbkText ProgramPath(const QString& folder, const QString& fileName) {
  QString path = QDir::toNativeSeparators(folder).replace(QLatin1Char('/'), QLatin1Char('\\'));
  path += QStringLiteral("\\\\") + fileName;
  const std::optional<GbkText> gbk = Utf8ToGbk(path.toStdString());
  EXPECT_TRUE(gbk.has_value());
  return gbk.value_or(GbkText());
}

// Waits, for at most five seconds, until the condition holds.
bool WaitFor(const std::function<bool()>& condition) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > 5000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return true;
}

class SkinEngineTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new QTemporaryDir();
    ASSERT_TRUE(root_->isValid());
    // The skin folder's name is not ASCII, so the path really goes through GBK.
    skinFolder_ = root_->filePath(QStringLiteral("皮肤 文件"));
    ASSERT_TRUE(QDir().mkpath(skinFolder_));
    ASSERT_TRUE(QDir().mkpath(root_->filePath("lib")));

    const QString library = root_->filePath("lib/SkinEngine.dll");
    ASSERT_TRUE(WriteFile(library, resources::SkinEngineLibrary()));
    handle_ = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    attachEx_ = reinterpret_cast<AttachEx>(dlsym(handle_, "SkinEngine_Attach_Ex"));
    attach_ = reinterpret_cast<Attach>(dlsym(handle_, "SkinEngine_Attach"));
    ASSERT_NE(attachEx_, nullptr);
    ASSERT_NE(attach_, nullptr);

    for (const BuiltInSkin& skin : BuiltIns()) {
      const QString fileName = QString::fromLatin1(skin.name) + QStringLiteral(".she");
      ASSERT_TRUE(WriteFile(skinFolder_ + QLatin1Char('/') + fileName, skin.bytes()));
    }
  }

  static void TearDownTestSuite() {
    // The look stays with the application; the library is no longer needed for it.
    qApp->setStyleSheet(QString());
    if (handle_) dlclose(handle_);
    delete root_;
  }

  static GbkText SkinPath(const char* name) {
    return ProgramPath(skinFolder_, QString::fromLatin1(name) + QStringLiteral(".she"));
  }

  static SkinDescription Expected(const BuiltInSkin& skin) {
    const SkinReadResult read = ReadSkin(skin.bytes());
    EXPECT_TRUE(read.skin) << read.error;
    return read.skin.value_or(SkinDescription{});
  }

  static inline QTemporaryDir* root_ = nullptr;
  static inline QString skinFolder_;
  static inline void* handle_ = nullptr;
  static inline AttachEx attachEx_ = nullptr;
  static inline Attach attach_ = nullptr;
};

TEST_F(SkinEngineTest, OnlyTheTwoEntryPointsAreExported) {
  // Its own code and the static libraries linked into it stay inside.
  EXPECT_EQ(dlsym(handle_, "_ZN7lumivex11skin_engine10AttachSkinEPKc"), nullptr);
  EXPECT_EQ(
      dlsym(handle_, "_ZN7lumivex11ToPosixPathB5cxx11ESt17basic_string_viewIcSt11char_traitsIcEE"),
      nullptr);
}

TEST_F(SkinEngineTest, EachBuiltInSkinPutsItsOwnLookOnTheApplication) {
  std::set<QRgb> windowColours;
  for (const BuiltInSkin& skin : BuiltIns()) {
    SCOPED_TRACE(skin.name);
    const SkinDescription expected = Expected(skin);
    ASSERT_EQ(attachEx_(SkinPath(skin.name).c_str(), ""), 1);

    const QPalette palette = QApplication::palette();
    EXPECT_EQ(palette.color(QPalette::Window), ToQColor(expected.window));
    EXPECT_EQ(palette.color(QPalette::WindowText), ToQColor(expected.windowText));
    EXPECT_EQ(palette.color(QPalette::Highlight), ToQColor(expected.highlight));
    EXPECT_EQ(palette.color(QPalette::Button), ToQColor(expected.button));
    EXPECT_EQ(QApplication::font().family().toStdString(), expected.fontFamily);
    EXPECT_EQ(QApplication::font().pointSize(), expected.fontSize);
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    windowColours.insert(ToQColor(expected.window).rgb());
  }
  EXPECT_EQ(windowColours.size(), BuiltIns().size()) << "two skins share a window colour";
}

TEST_F(SkinEngineTest, AFaultLeavesTheCurrentLook) {
  ASSERT_EQ(attachEx_(SkinPath("pixos").c_str(), ""), 1);
  const QPalette before = QApplication::palette();
  const QString sheetBefore = qApp->styleSheet();
  const QFont fontBefore = QApplication::font();

  // A skin whose text is broken in its last line: nothing of the lines before may be applied.
  const SkinDescription longhorn = Expected(BuiltIns()[3]);
  QFile broken(skinFolder_ + QStringLiteral("/broken.she"));
  ASSERT_TRUE(WriteFile(broken.fileName(), resources::LonghornSkin().first(40)));
  QFile::copy(skinFolder_ + QStringLiteral("/longhorn.she"),
              skinFolder_ + QStringLiteral("/copy.she"));

  const std::map<std::string, GbkText> faults = {
      {"cut-off file", SkinPath("broken")},
      {"missing file", SkinPath("missing")},
      {"folder", ProgramPath(skinFolder_, QString())},
      {"not GBK", GbkText("\x81\x20.she")},
      {"empty path", GbkText()},
  };
  for (const auto& [label, path] : faults) {
    SCOPED_TRACE(label);
    EXPECT_EQ(attachEx_(path.c_str(), ""), 0);
    EXPECT_EQ(QApplication::palette(), before);
    EXPECT_EQ(qApp->styleSheet(), sheetBefore);
    EXPECT_EQ(QApplication::font(), fontBefore);
  }
  EXPECT_EQ(attachEx_(nullptr, ""), 0);
  EXPECT_EQ(attach_(nullptr), 0);
  EXPECT_EQ(QApplication::palette(), before);
  EXPECT_NE(QApplication::palette().color(QPalette::Window), ToQColor(longhorn.window));
}

// A path that names no folder (what is left when the program has no folder text) is never looked
// for in the current folder or at the root, though a good skin of that name lies there.
TEST_F(SkinEngineTest, APathThatNamesNoFolderIsNotRead) {
  ASSERT_EQ(attachEx_(SkinPath("pixos").c_str(), ""), 1);
  const QPalette before = QApplication::palette();
  const QString startFolder = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(skinFolder_));  // longhorn.she lies here

  // At the root too, under a name of its own, where the root can be written (as in CI).
  const QString atRoot =
      QStringLiteral("lumivex-test-%1.she").arg(QCoreApplication::applicationPid());
  const bool planted = WriteFile(QStringLiteral("/") + atRoot, resources::LonghornSkin());
  if (!planted) std::printf("The root cannot be written: no skin is planted there.\n");

  for (const QString& path : {QStringLiteral("longhorn.she"), QStringLiteral("\\longhorn.she"),
                              QStringLiteral(".\\longhorn.she"), QStringLiteral("\\") + atRoot,
                              QStringLiteral("/") + atRoot}) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_EQ(attachEx_(path.toLatin1().constData(), ""), 0);
    EXPECT_EQ(QApplication::palette(), before);
  }
  if (planted) QFile::remove(QStringLiteral("/") + atRoot);
  ASSERT_TRUE(QDir::setCurrent(startFolder));

  // The same skin named with its folder is read.
  EXPECT_EQ(attachEx_(SkinPath("longhorn").c_str(), ""), 1);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window),
            ToQColor(Expected(BuiltIns()[3]).window));
}

TEST_F(SkinEngineTest, TakesANullOrAnyPasswordAndTheShortEntryPoint) {
  ASSERT_EQ(attachEx_(SkinPath("royale").c_str(), nullptr), 1);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window),
            ToQColor(Expected(BuiltIns()[6]).window));
  ASSERT_EQ(attachEx_(SkinPath("dogmax").c_str(), "secret"), 1);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window),
            ToQColor(Expected(BuiltIns()[1]).window));
  ASSERT_EQ(attach_(SkinPath("homestead").c_str()), 1);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window),
            ToQColor(Expected(BuiltIns()[2]).window));
}

// The close question and the tray menu as the user sees them, under each skin. Screenshots of
// the whole screen go to LUMIVEX_SKIN_SHOTS when it is set.
TEST_F(SkinEngineTest, MessageBoxAndMenuWearTheSkin) {
  const QString shots = qEnvironmentVariable("LUMIVEX_SKIN_SHOTS");
  const QString import = QStandardPaths::findExecutable(QStringLiteral("import"));
  for (const BuiltInSkin& skin : BuiltIns()) {
    SCOPED_TRACE(skin.name);
    const SkinDescription expected = Expected(skin);
    ASSERT_EQ(attachEx_(SkinPath(skin.name).c_str(), ""), 1);

    QMessageBox box(QMessageBox::Question, QStringLiteral("关闭程序"),
                    QStringLiteral("你是要关闭直播程序吗?"), QMessageBox::Yes | QMessageBox::No);
    box.move(200, 200);
    box.show();
    QMenu menu;
    menu.addAction(QStringLiteral("显示窗口"));
    menu.addAction(QStringLiteral("官方主页"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("退出程序"));
    menu.popup(QPoint(620, 200));
    menu.setActiveAction(menu.actions().first());
    ASSERT_TRUE(WaitFor([&] { return box.isVisible() && menu.isVisible(); }));
    ASSERT_TRUE(WaitFor([&] {
      return box.windowHandle() && box.windowHandle()->isExposed() && menu.windowHandle() &&
             menu.windowHandle()->isExposed();
    }));

    const QImage boxImage = box.grab().toImage();
    EXPECT_EQ(boxImage.pixelColor(3, boxImage.height() / 2), ToQColor(expected.window));
    const QImage menuImage = menu.grab().toImage();
    EXPECT_EQ(
        menuImage.pixelColor(menuImage.width() / 2, menuImage.height() - 3 - expected.frameWidth),
        ToQColor(expected.menu.value_or(expected.base)));
    // The selected item carries the highlight.
    const QRect selected = menu.actionGeometry(menu.actions().first());
    const int insideItem = selected.right() - (expected.padding / 2 + 2) - 3;
    EXPECT_EQ(menuImage.pixelColor(insideItem, selected.center().y()),
              ToQColor(expected.highlight));

    if (!shots.isEmpty() && !import.isEmpty()) {
      QApplication::processEvents();
      QDir().mkpath(shots);
      const QString file = shots + QStringLiteral("/skin-%1.png").arg(QLatin1String(skin.name));
      EXPECT_EQ(QProcess::execute(import, {"-window", "root", file}), 0);
    }
    menu.close();
    box.close();
  }
}

}  // namespace
}  // namespace lumivex::skin_engine

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
