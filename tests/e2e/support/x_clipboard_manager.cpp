// Stands in for a desktop's clipboard manager: owns CLIPBOARD_MANAGER and
// prints "ready" once it does. When a program that ends asks it to keep the
// clipboard (a SAVE_TARGETS request), it prints "asked to save", takes the
// clipboard's text from that program as a manager does, prints it, answers
// that it has kept it and exits.
// Usage: x_clipboard_manager (display from DISPLAY).

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <string>

namespace {

// The clipboard's text, asked of its owner and read from a property of window.
std::string ClipboardText(Display* display, Window window) {
  const Atom kept = XInternAtom(display, "FERROWICK_KEPT", False);
  XConvertSelection(display, XInternAtom(display, "CLIPBOARD", False), XInternAtom(display, "UTF8_STRING", False), kept,
                    window, CurrentTime);
  for (;;) {
    XEvent event{};
    XNextEvent(display, &event);
    if (event.type != SelectionNotify || event.xselection.requestor != window) continue;
    if (event.xselection.property == None) return "(refused)";
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, kept, 0, 1024, True, AnyPropertyType, &type, &format, &count, &left, &data);
    std::string text(reinterpret_cast<const char*>(data), data != nullptr ? count : 0);
    XFree(data);
    return text;
  }
}

}  // namespace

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
    const XSelectionRequestEvent request = event.xselectionrequest;
    const bool save = request.selection == manager && request.target == saveTargets;
    if (save) {
      std::printf("asked to save\n%s\n", ClipboardText(display, window).c_str());
      std::fflush(stdout);
    }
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
  XCloseDisplay(display);
  return 0;
}
