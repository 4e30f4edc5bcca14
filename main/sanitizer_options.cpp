// In sanitizer builds only: the leak checker's suppressions for system
// libraries the editor does not own. D-Bus keeps a buffer for the life of the
// process; glibc keeps the search path of a locale loaded through LOCPATH
// with that locale, which it never unloads; fontconfig keeps the configuration
// it loaded until FcFini, which nothing calls since the window program ends
// without Qt's shutdown, and the checker does not see how it holds a part of
// it (the editor's own use of fontconfig is checked by the platform tests).
// It would report any of them at every exit and turn it into exit code 1.
// A pattern matches anywhere in a frame's name: with glibc's debug symbols the
// frame is "__argz_add_sep", without them "argz_add_sep". Nor does the checker
// list the suppressions it used: that list on stderr would be the only
// difference from an ordinary build's output.

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:argz_add_sep\n"
         "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
