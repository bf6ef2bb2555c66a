// SPDX-License-Identifier: MIT
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "Application.h"
#include "ApplicationTitle.h"
#include "ErrorDialog.h"
#include "FieldEdit.h"
#include "FixedSizeOnWayland.h"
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

  // No display name is set: the platforms append one to every window title,
  // on Wayland whenever a window is shown, and the caption must read exactly
  // "Bitvane v0.1". The application name already stands in for it.
  TForm1 Form1(messages, errors);
  Form1.Start();
  FixedSizeOnWayland::InstallIfWayland(Form1);
  return QApplication::exec();
}
