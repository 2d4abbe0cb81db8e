// Libraries below us (fontconfig, SDL and what SDL loads) keep caches for
// the whole process; a sanitizer build must not count them as our leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:libSDL2\n"
         "leak:libdbus\n"
         "leak:libX11\n";
}

// Quiet about the suppressions themselves: tools compare their own output.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
