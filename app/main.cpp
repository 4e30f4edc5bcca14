// The editor's entry point; the start-up sequence lives in app/startup.cpp.

#include "app/startup.h"

int main(int argc, char** argv) { return app::RunEditor(argc, argv); }
