// SPDX-License-Identifier: MIT
// The window's answer to a maximise request from Qt's Wayland decoration, on
// Qt's offscreen platform, which grants every state at once as weston does:
// the window lifts its maximum size as the request goes out, asks for the
// normal state straight back and ends normal at its fixed size, however often
// it is asked; a request the compositor never answers gives the window its
// fixed size back. Only a Wayland platform gets the guard at all.
#include <QTest>
#include <QWindow>
#include <chrono>

#include "FixedSizeOnWayland.h"
#include "WindowFixture.h"

using bitvane::testing::Window;
using namespace std::chrono_literals;

namespace {

const QSize kFixedSize(TForm1::kClientWidth, TForm1::kClientHeight);
const QSize kUnlimited(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

bool IsFixed(const QWidget& window) {
  return window.minimumSize() == kFixedSize && window.maximumSize() == kFixedSize &&
         window.size() == kFixedSize;
}

// Events go on being processed until `done` holds, for up to three seconds.
// Not QTRY_VERIFY: from Qt 6.8 that narrows its own timeout to int inside the
// macro, which -Wconversion rejects.
template <typename Done>
bool Eventually(Done done) {
  return QTest::qWaitFor(done, 3000);
}

}  // namespace

class FixedSizeOnWaylandTest final : public QObject {
  Q_OBJECT

 private slots:
  void grantedRequestEndsNormalAtTheFixedSize() {
    Window window;
    QWindow* handle = window->windowHandle();
    QVERIFY(handle);
    new FixedSizeOnWayland(*window, 5s);
    // The second request finds the window as the first one left it.
    for (int request = 1; request <= 2; ++request) {
      // What the decoration's maximise control does.
      handle->setWindowStates(handle->windowStates() ^ Qt::WindowMaximized);
      QCOMPARE(window->maximumSize(), kUnlimited);
      QVERIFY(Eventually([&] { return handle->windowStates() == Qt::WindowNoState && IsFixed(*window); }));
      QCOMPARE(window->windowState(), Qt::WindowNoState);
    }
  }

  void unansweredRequestGivesTheFixedSizeBack() {
    Window window;
    QWindow* handle = window->windowHandle();
    QVERIFY(handle);
    new FixedSizeOnWayland(*window, 50ms);
    // The request as the window sees it go out, with no answer to follow.
    emit handle->windowStateChanged(Qt::WindowMaximized);
    QCOMPARE(window->maximumSize(), kUnlimited);
    QVERIFY(Eventually([&] { return IsFixed(*window); }));
    QCOMPARE(handle->windowStates(), Qt::WindowNoState);
  }

  void minimisingLeavesTheSizeFixed() {
    Window window;
    QWindow* handle = window->windowHandle();
    QVERIFY(handle);
    new FixedSizeOnWayland(*window, 5s);
    handle->setWindowStates(Qt::WindowMinimized);
    QVERIFY(IsFixed(*window));
    handle->setWindowStates(Qt::WindowNoState);
    QTest::qWait(100);
    QVERIFY(IsFixed(*window));
  }

  void otherPlatformsGetNoGuard() {
    Window window;
    FixedSizeOnWayland::InstallIfWayland(*window);
    QVERIFY(!window->findChild<FixedSizeOnWayland*>());
  }
};

QTEST_MAIN(FixedSizeOnWaylandTest)
#include "FixedSizeOnWaylandTest.moc"
