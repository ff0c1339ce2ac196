// The sanitizers' defaults of a KADON_SANITIZE build, linked into every
// program and test, so that a plain run (ctest, a program a test starts)
// needs no environment: undefined behaviour stops the program at its first
// report, and the leaks of the system libraries that hold their caches to
// the end (fonts, Qt's plugins, glib, dbus) are not reported as ours.
extern "C" {

const char* __asan_default_options() { return "detect_stack_use_after_return=1:strict_string_checks=1"; }

const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:libfreetype\n"
         "leak:libQt6\n"
         "leak:libglib\n"
         "leak:libgobject\n"
         "leak:libgio\n"
         "leak:libdbus\n"
         "leak:libxkbcommon\n";
}

}  // extern "C"
