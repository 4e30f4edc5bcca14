// The floor for the start-up benchmark: a Qt window of the editor's size that
// shows one label in the design's stand-in face, shown and closed the way an
// unseen run closes the editor (a quit request queued before the loop, one
// pass, exit). A window without text would never load the font machinery the
// editor cannot do without.

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMetaObject>
#include <QWidget>

int main(int, char** argv) {
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  QWidget window;
  window.setFixedSize(584, 342);
  QFont face(QStringLiteral("IPAPGothic"));
  face.setPixelSize(12);
  QLabel label(QStringLiteral("プレイヤー"), &window);
  label.setFont(face);
  label.move(8, 8);
  QMetaObject::invokeMethod(&application, &QCoreApplication::quit, Qt::QueuedConnection);
  window.show();
  return application.exec();
}
