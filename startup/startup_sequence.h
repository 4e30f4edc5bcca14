#pragma once
// The program entry's fixed sequence, the same for every front end: create the
// window hidden, restore the editor state, give command-line mode its chance,
// run the loop, store the editor state. An error escaping a step (the window's
// handlers show their own) is shown by the program-level error box and ends the
// run with exit code 1; none of the later steps runs then.
//
// What differs between systems (the application object, the window, its loop,
// the box itself) comes from the front end through WindowPort and FrontEnd.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "startup/reachable_place.h"

namespace app {

// The main window as start-up and shutdown see it.
class WindowPort {
 public:
  virtual ~WindowPort() = default;
  // The outer top-left corner in screen pixels, set exactly: no centring,
  // nothing pulls the window back onto a screen.
  virtual void MoveTo(std::int32_t left, std::int32_t top) = 0;
  virtual std::int32_t Left() const = 0;
  virtual std::int32_t Top() const = 0;
  // The screens the window could show on; none where there is no display.
  virtual std::vector<app::Screen> Screens() const = 0;
  virtual app::Frame Frame() const = 0;
  // OpenDialog.FileName: the current configuration file; empty when none.
  virtual std::string& ConfigFileName() = 0;
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Creates the main window hidden, with its design values (FormCreate runs
  // last); it lives until the front end goes.
  virtual WindowPort& CreateMainForm() = 0;
  // Puts the quit request into the loop's queue and returns at once.
  virtual void RequestTermination() = 0;
  // Shows the window as the starting program asked (FormShow first) and runs
  // the loop until the pass that takes the quit request; at least one pass
  // runs. False when the loop could not run at all (the front end has said why).
  virtual bool RunMainLoop() = 0;
  // Shows the program-level error box with this text; returns once dismissed.
  virtual void ShowErrorBox(const std::string& text) = 0;
};

struct EditorStateLocation {
  std::string path;
  // Creates the file's folder before it is written, for a location whose
  // folder may be missing; empty where no folder is ever created.
  std::function<void(const std::string& stateFile)> createFolder;
};

// Runs the whole sequence; returns the process exit code. arguments: the
// command line after the program's name, in the configuration code page.
int RunStartupSequence(FrontEnd& frontEnd, const EditorStateLocation& stateFile,
                       const std::vector<std::string>& arguments);

}  // namespace app
