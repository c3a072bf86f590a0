// Where the analysis view goes beside the main window: on a side where the
// screen has room, narrower where it has less, and where it hides the least
// of the main window when no side has room; always on the screen.
#include <QTest>

#include "window/window_placement.h"

using gramvik::window::placeBeside;

class WindowPlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void placesBesideTheOwner_data();
  void placesBesideTheOwner();
};

void WindowPlacementTest::placesBesideTheOwner_data() {
  QTest::addColumn<QRect>("owner");
  QTest::addColumn<QRect>("screen");
  QTest::addColumn<QRect>("placed");
  const QRect form(189, 121, 696, 432);
  QTest::newRow("room on the right") << form << QRect(0, 0, 1920, 1080) << QRect(893, 121, 1000, 680);
  QTest::newRow("room on the left only") << QRect(1100, 121, 696, 432) << QRect(0, 0, 1920, 1080)
                                         << QRect(92, 121, 1000, 680);
  QTest::newRow("less room on the right: narrower") << form << QRect(0, 0, 1600, 900) << QRect(893, 121, 707, 680);
  QTest::newRow("room below") << QRect(0, 0, 1200, 300) << QRect(0, 0, 1280, 1024) << QRect(0, 308, 1000, 680);
  QTest::newRow("a screen to the right of another")
      << QRect(1920 + 189, 121, 696, 432) << QRect(1920, 0, 1920, 1080) << QRect(1920 + 893, 121, 1000, 680);
  QTest::newRow("no room: where it hides the least") << form << QRect(0, 0, 1024, 768) << QRect(0, 368, 560, 400);
  QTest::newRow("no room on a small screen") << form << QRect(0, 0, 800, 600) << QRect(0, 0, 560, 400);
}

void WindowPlacementTest::placesBesideTheOwner() {
  QFETCH(QRect, owner);
  QFETCH(QRect, screen);
  QFETCH(QRect, placed);
  const QRect got = placeBeside(owner, QSize(1000, 680), QSize(560, 400), screen);
  QCOMPARE(got, placed);
  QVERIFY(screen.contains(got));
}

QTEST_MAIN(WindowPlacementTest)
#include "window_placement_test.moc"
