// Renders the program's picture into the tray icon (128x128 bitmap icon file) and the 32x32 PNG
// program icon. Usage: make_icons <picture.svg> <tray.ico> <icon32.png>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <fstream>

#include "ico_writer.h"

namespace {

QImage Render(QSvgRenderer& svg, int size) {
  QImage image(size, size, QImage::Format_ARGB32);  // not premultiplied: what the icon file holds
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  svg.render(&painter, QRectF(0, 0, size, size));
  painter.end();
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <picture.svg> <tray.ico> <icon32.png>\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);

  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  if (!svg.isValid()) {
    std::fprintf(stderr, "make_icons: cannot read %s\n", argv[1]);
    return 1;
  }

  const QImage tray = Render(svg, 128);
  const auto icon =
      lumivex::tools::MakeBitmapIcon(128, reinterpret_cast<const std::uint32_t*>(tray.constBits()));
  std::ofstream ico(argv[2], std::ios::binary | std::ios::trunc);
  ico.write(reinterpret_cast<const char*>(icon.data()), static_cast<std::streamsize>(icon.size()));
  if (!ico.flush()) {
    std::fprintf(stderr, "make_icons: cannot write %s\n", argv[2]);
    return 1;
  }
  if (!Render(svg, 32).save(QString::fromLocal8Bit(argv[3]), "PNG")) {
    std::fprintf(stderr, "make_icons: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
