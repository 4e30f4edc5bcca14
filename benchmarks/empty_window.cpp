// The baseline for the start-up benchmark: an empty window of the editor's
// size, shown and closed the way command-line mode closes the editor (a quit
// request queued before the loop, one pass, exit).

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

int main(int, char** argv) {
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  QWidget window;
  window.setFixedSize(584, 342);
  QMetaObject::invokeMethod(&application, &QCoreApplication::quit, Qt::QueuedConnection);
  window.show();
  return application.exec();
}
