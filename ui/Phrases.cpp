// SPDX-License-Identifier: MIT
#include "Phrases.h"

namespace phrases {

// Composes what the window says from texts already formatted by the fields; Register extends the
// sentence Written returns, so rewording Written changes both phrases alike.
QString Written(const QString& registers, const QString& dec, const QString& hex) {
  return QStringLiteral("%1 = %2, hex %3").arg(registers, dec, hex);
}

QString Register(const QString& name, const QString& dec, const QString& hex, const QString& bin) {
  return QStringLiteral("%1, binary %2").arg(Written(name, dec, hex), bin);
}

QString CheckBox(const QString& caption, bool checked) {
  return caption + (checked ? QStringLiteral(" checked") : QStringLiteral(" not checked"));
}

}  // namespace phrases
