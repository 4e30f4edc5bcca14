// The floor of the command-line benchmark: a program linked with the same Qt
// libraries as the editor that returns at once from main, so that it pays
// only for loading them. The branch never runs; it keeps the linker from
// dropping the libraries.

#include <QApplication>

int main(int argc, char** argv) {
  if (argc > 1000) {
    QApplication application(argc, argv);
    return application.exec();
  }
  return 0;
}
