// Stands in for a desktop's clipboard manager: owns CLIPBOARD_MANAGER and
// prints "ready" once it does. When a program that ends asks it to keep the
// clipboard (a SAVE_TARGETS request), it prints "asked to save", answers that
// it has and exits.
// Usage: x_clipboard_manager (display from DISPLAY).

#include <X11/Xlib.h>

#include <cstdio>

int main(int, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "%s: cannot open display\n", argv[0]);
    return 1;
  }
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom manager = XInternAtom(display, "CLIPBOARD_MANAGER", False);
  const Atom saveTargets = XInternAtom(display, "SAVE_TARGETS", False);
  XSetSelectionOwner(display, manager, window, CurrentTime);
  if (XGetSelectionOwner(display, manager) != window) {
    std::fprintf(stderr, "%s: cannot own CLIPBOARD_MANAGER\n", argv[0]);
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    XEvent event{};
    XNextEvent(display, &event);
    if (event.type != SelectionRequest) continue;
    const XSelectionRequestEvent& request = event.xselectionrequest;
    const bool save = request.selection == manager && request.target == saveTargets;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = save ? request.property : None;
    reply.xselection.time = request.time;
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
    if (save) break;
  }
  std::printf("asked to save\n");
  XCloseDisplay(display);
  return 0;
}
