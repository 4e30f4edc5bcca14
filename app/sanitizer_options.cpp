// In sanitizer builds only: the leak checker's suppressions for system
// libraries the editor does not own. D-Bus keeps a buffer for the life of the
// process, which the checker would report at every exit and turn into exit
// code 1.

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
