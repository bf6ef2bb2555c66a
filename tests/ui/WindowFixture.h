// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <memory>

#include "FieldEdit.h"
#include "PanelFixture.h"
#include "Unit1.h"

namespace bitvane::testing {

// A wait of `ms` milliseconds for the window or its events, multiplied by
// BITVANE_TEST_TIMEOUT_SCALE where the tests run under emulation.
inline int Scaled(int ms) {
  bool ok = false;
  const int scale = qEnvironmentVariableIntValue("BITVANE_TEST_TIMEOUT_SCALE", &ok);
  return ok && scale > 1 ? ms * scale : ms;
}

// Qt's own time-out for a window to become active.
inline constexpr int kWindowActiveMs = 5000;

// The real window with its dialogs recorded instead of shown, started as the
// program starts it.
class Window {
 public:
  Window() : form_(std::make_unique<TForm1>(sinks_, sinks_)) {
    form_->Start();
    activated_ = QTest::qWaitForWindowActive(form_.get(), Scaled(kWindowActiveMs));
  }

  TForm1& operator*() { return *form_; }
  TForm1* operator->() { return form_.get(); }
  RecordingSinks& sinks() { return sinks_; }
  bool activated() const { return activated_; }

  FieldEdit* Field(const char* name) { return form_->findChild<FieldEdit*>(QString::fromLatin1(name)); }

  // Focuses the field, selects its text and types over it with real key events.
  static void TypeOver(FieldEdit* field, const QString& keys) {
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    QTest::keyClicks(field, keys);
  }

  QStringList Texts(Register reg) {
    const RegisterFields f = FieldsOf(reg);
    return {Text(f.bin), Text(f.dec), Text(f.hex)};
  }
  QString Text(FieldId id) {
    const std::string_view name = SpecOf(id).name;
    return form_->findChild<FieldEdit*>(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())))
        ->text();
  }

 private:
  RecordingSinks sinks_;
  std::unique_ptr<TForm1> form_;
  bool activated_ = false;
};

}  // namespace bitvane::testing
