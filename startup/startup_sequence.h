#pragma once
// The program entry's fixed sequence, the same for every front end: create the
// window hidden, restore the editor state, give command-line mode its chance,
// run the loop, store the editor state. An error escaping a step (the window's
// handlers show their own) is shown by the program-level error box and ends the
// run with exit code 1; none of the later steps runs then.
//
// What differs between systems (the application object, the window, its loop,
// the box itself) comes from the front end through EditorWindow and FrontEnd.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "startup/reachable_place.h"

namespace app {

// The main window as start-up and shutdown see it.
class EditorWindow {
 public:
  virtual ~EditorWindow() = default;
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
  virtual EditorWindow& CreateMainForm() = 0;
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

// Sets the window's position and OpenDialog.FileName from the state file (100,
// 100 for a missing or broken position), exactly as remembered. Throws platform::EFOpenError for a
// file that exists but cannot be read.
void LoadEditorState(EditorWindow& window, const std::string& stateFile);

// Moves the window where the user can reach it when no part of its title bar
// is on a screen (app::ReachablePlace); before the window is shown for use.
void KeepWithinReach(EditorWindow& window);

// Rewrites the state file from the window's position and OpenDialog.FileName.
// Throws the file errors; the old file then stays as it was.
void SaveEditorState(EditorWindow& window, const EditorStateLocation& stateFile);

// Runs one step: whatever escapes it, of any kind, goes to standard error and
// to showErrorBox as the program-level error box's text, positioned at
// stepCode; false then. A platform::Exception is named by its class name and
// message, anything else by its C++ type and what().
bool RunStep(const void* stepCode, const std::function<void()>& step,
             const std::function<void(const std::string& text)>& showErrorBox);

}  // namespace app
