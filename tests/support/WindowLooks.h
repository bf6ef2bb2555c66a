// SPDX-License-Identifier: MIT
// What a look of the window is checked for, shared by the tests of scale
// factors, dark themes and Windows' own styles: the room each control's style
// gives its caption, and whether its text reads against what is painted
// behind it.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <algorithm>
#include <optional>

#include "Contrast.h"
#include "WindowLayout.h"

namespace bitvane::testing {

// The room a line edit draws its text in: inside its frame and text margins,
// less the two pixels it keeps clear at either end.
inline QRect TextRoom(const QLineEdit* field) {
  constexpr int kLineEditMargin = 2;
  QStyleOptionFrame option;
  option.initFrom(field);
  option.rect = field->contentsRect();
  option.lineWidth =
      field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
  option.state |= QStyle::State_Sunken;
  if (field->isReadOnly()) option.state |= QStyle::State_ReadOnly;
  const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
  return contents.marginsRemoved(field->textMargins()).adjusted(kLineEditMargin, 0, -kLineEditMargin, 0);
}

inline QStyleOptionButton ButtonOption(const QAbstractButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  if (const auto* push = qobject_cast<const QPushButton*>(button); push && push->autoDefault()) {
    option.features |= QStyleOptionButton::AutoDefaultButton;
  }
  return option;
}

// The room the control's style gives its caption.
inline QRect CaptionRoom(const QWidget* control) {
  if (const auto* button = qobject_cast<const QPushButton*>(control)) {
    const QStyleOptionButton option = ButtonOption(button);
    return control->style()->subElementRect(QStyle::SE_PushButtonContents, &option, control);
  }
  if (const auto* check = qobject_cast<const QCheckBox*>(control)) {
    const QStyleOptionButton option = ButtonOption(check);
    return control->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, control);
  }
  return control->contentsRect();
}

inline QString CaptionOf(const QWidget* control) {
  if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  return {};
}

inline QString DescribeRoom(const QWidget* control, double needed, const QRectF& room) {
  return QStringLiteral("%1 in %2: needs %3, has %4 x %5 at %6,%7")
      .arg(control->objectName(), QFontInfo(control->font()).family())
      .arg(needed, 0, 'f', 2)
      .arg(room.width())
      .arg(room.height())
      .arg(room.left())
      .arg(room.top());
}

// Whether the control shows `caption`, whole, in the room its style gives it,
// measured with fractional font metrics, unrounded: at 1.25 and 1.5 glyph
// advances are not whole pixels, and a caption that needs 43.4 pixels does not
// fit in 43. Returns what is wrong, or an empty string.
inline QString CaptionMisfit(const QWidget* control, const QString& caption) {
  if (CaptionOf(control) != caption) {
    return QStringLiteral("%1 shows \"%2\", not \"%3\"")
        .arg(control->objectName(), CaptionOf(control), caption);
  }
  const QRect room = CaptionRoom(control);
  const QFontMetricsF metrics(control->font());
  const double width = metrics.horizontalAdvance(caption);
  if (width > room.width()) return DescribeRoom(control, width, room);
  // The line of text, from the font's ascent to its descent, fits the height.
  if (metrics.height() > room.height()) return DescribeRoom(control, metrics.height(), room);
  return {};
}

// As many of the widest of `digits` as the field takes.
inline QString WidestValue(const QLineEdit* field, const QString& digits) {
  const QFontMetricsF metrics(field->font());
  const QChar widest = *std::max_element(digits.begin(), digits.end(), [&metrics](QChar a, QChar b) {
    return metrics.horizontalAdvance(a) < metrics.horizontalAdvance(b);
  });
  return {field->maxLength(), widest};
}

// Whether `value` shows whole in the field, unscrolled: a line edit scrolls a
// text whose width, rounded, and one pixel for the cursor do not fit its
// room. Returns what does not fit, or an empty string.
inline QString ValueMisfit(const QLineEdit* field, const QString& value) {
  const QFontMetricsF metrics(field->font());
  const QRect room = TextRoom(field);
  const double width = metrics.horizontalAdvance(value);
  if (qRound(width) + 1 > room.width()) return DescribeRoom(field, width, room);
  if (metrics.height() > room.height()) return DescribeRoom(field, metrics.height(), room);
  return {};
}

// The palette roles a control draws its text and its background with.
struct Painting {
  QPalette::ColorRole text;
  QPalette::ColorRole background;
};

inline std::optional<Painting> PaintingOf(const QWidget* control) {
  if (qobject_cast<const QLineEdit*>(control)) return Painting{QPalette::Text, QPalette::Base};
  if (qobject_cast<const QPushButton*>(control)) return Painting{QPalette::ButtonText, QPalette::Button};
  if (qobject_cast<const QLabel*>(control) || qobject_cast<const QCheckBox*>(control)) {
    return Painting{QPalette::WindowText, QPalette::Window};
  }
  return std::nullopt;
}

// A point of the control, in window coordinates, where only its background
// shows: fields keep their text right-aligned; a button's centred caption
// may come within a few pixels of its sides (ROR>> in Tahoma), but not of its
// top corner, inside the frame; labels and the check box reach well past
// their captions.
inline QPoint BackgroundPoint(const QWidget* control) {
  const QRect r = control->geometry();
  if (qobject_cast<const QLineEdit*>(control)) return {r.left() + 5, r.center().y()};
  if (qobject_cast<const QPushButton*>(control)) return {r.left() + 5, r.top() + 3};
  return {r.right() - 1, r.top() + 1};
}

// Checks the control's text against its background: the palette roles it
// paints with, and the pixel actually painted behind its text in `pixels`, a
// grab of the window at `ratio` device pixels per pixel. Returns what is
// wrong, or an empty string.
inline QString Unreadable(const QWidget* control, const QImage& pixels, qreal ratio) {
  const std::optional<Painting> painting = PaintingOf(control);
  if (!painting) return QStringLiteral("no text to read");
  const QPalette& palette = control->palette();
  const QColor text = palette.color(QPalette::Active, painting->text);
  const QColor background = palette.color(QPalette::Active, painting->background);
  if (ContrastRatio(text, background) < kMinimumTextContrast) {
    return QStringLiteral("roles %1 on %2: %3:1")
        .arg(text.name(), background.name())
        .arg(ContrastRatio(text, background), 0, 'f', 2);
  }
  const QColor painted = pixels.pixelColor((QPointF(BackgroundPoint(control)) * ratio).toPoint());
  if (ContrastRatio(text, painted) < kMinimumTextContrast) {
    return QStringLiteral("text %1 on painted %2: %3:1")
        .arg(text.name(), painted.name())
        .arg(ContrastRatio(text, painted), 0, 'f', 2);
  }
  // A light face under a dark palette, or the other way round, is the wrong
  // colour even where it happens to contrast.
  const bool darkText = RelativeLuminance(text) < RelativeLuminance(background);
  if (darkText != (RelativeLuminance(text) < RelativeLuminance(painted))) {
    return QStringLiteral("painted %1 is on the wrong side of text %2").arg(painted.name(), text.name());
  }
  return {};
}

inline QStringList CaptionedControls() {
  QStringList names;
  for (const ControlLayout& c : kWindowLayout) {
    if (*c.caption) names << QString::fromLatin1(c.name);
  }
  return names;
}

}  // namespace bitvane::testing
