// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The program's title: the name of its task-bar button and the caption of
// both dialogs.
inline QString ApplicationTitle() { return QStringLiteral("Bitvane"); }

// The application id, shared with the desktop entry and the icon's file name
// (BITVANE_APP_ID in CMakeLists.txt).
inline QString ApplicationId() { return QStringLiteral(BITVANE_APP_ID); }
