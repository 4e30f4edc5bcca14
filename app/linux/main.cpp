// The editor's entry point; the start-up sequence lives in app/qt/run_editor.cpp.

#include "app/qt/run_editor.h"

int main(int argc, char** argv) { return app::RunEditor(argc, argv); }
