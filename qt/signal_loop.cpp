#include "qt/signal_loop.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>

#include "qt/application.h"

namespace qt {

namespace {

// Cancels the open modal dialogs, innermost first; each one's exec() returns
// as soon as its own loop runs again.
void CancelModalDialogs() {
  // Rejecting hides a dialog and so takes it off the modal stack at once; the
  // bound only guards against a modal widget that will not go.
  for (int guard = 0; guard < 32; ++guard) {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    dialog->reject();
  }
}

}  // namespace

void EndRunOnSignal(app::TerminationSignals& termination) {
  if (termination.ReadEnd() < 0) return;
  // A child of the application object, so it goes before Qt's event dispatcher.
  QPointer<QSocketNotifier> notifier = new QSocketNotifier(termination.ReadEnd(), QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [&termination] {
    termination.Drain();
    CancelModalDialogs();
    qt::Application::Instance().Terminate();
  });
  termination.SetWatcher([notifier] { delete notifier.data(); });
}

}  // namespace qt
