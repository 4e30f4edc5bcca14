#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  QWidget window;
  window.setFixedSize(584, 342);
  window.show();
  return application.exec();
}
