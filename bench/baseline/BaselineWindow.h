// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// Makes `window` the yardstick for start-up and memory: the calculator's
// window as bare Qt Widgets, with its caption, size and font and its 35
// controls, of the same kinds, frames and texts, at their places and sizes,
// in the same order, and no logic at all. The window tests hold the two in
// step (ui.BaselineTest).
void BuildBaselineWindow(QWidget& window);
