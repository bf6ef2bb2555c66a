// SPDX-License-Identifier: MIT
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include "Application.h"
#include "ApplicationTitle.h"
#include "ErrorDialog.h"
#include "FieldEdit.h"
#include "MessageDialog.h"
#include "Unit1.h"

namespace {

// The window's icon in the sizes that title bars, task bars and window
// switchers draw; launchers take the larger ones from the installed icon
// theme. Every size goes to the X server with the window, so 256 is left out.
// The files are read as PNG outright: a reader left to guess the format loads
// and probes every image-format plugin first.
QIcon ApplicationIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128}) {
    QImageReader reader(QStringLiteral(":/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(ApplicationId()),
                        "png");
    reader.setAutoDetectImageFormat(false);
    icon.addPixmap(QPixmap::fromImage(reader.read()));
  }
  return icon;
}

}  // namespace

int main(int argc, char* argv[]) {
  ErrorDialog errors;
  MessageDialog messages;
  Application app(argc, argv, errors);
  QApplication::setApplicationName(ApplicationTitle());
  QApplication::setDesktopFileName(ApplicationId());
  QApplication::setWindowIcon(ApplicationIcon());

  TForm1 Form1(messages, errors);
  // The platform appends the application's display name to window titles set
  // after it, and the caption must read exactly "Bitvane v0.1": the window
  // gets its title first.
  Form1.winId();
  QApplication::setApplicationDisplayName(ApplicationTitle());
  Form1.Start();
  return QApplication::exec();
}
