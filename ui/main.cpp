// SPDX-License-Identifier: MIT
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "Application.h"
#include "ApplicationTitle.h"
#include "ErrorDialog.h"
#include "FieldEdit.h"
#include "IconPixels.h"
#include "MessageDialog.h"
#include "Unit1.h"

namespace {

// The window's icon in the sizes that title bars, task bars and window
// switchers draw; launchers take the larger ones from the installed icon
// theme. The pixels were decoded when the program was built.
QIcon ApplicationIcon() {
  QIcon icon;
  for (const IconPixels& image : kIconPixels) {
    icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(image.pixels), image.size,
                                             image.size, QImage::Format_ARGB32_Premultiplied)));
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
