// Fontconfig leaks a few blocks while it parses its configuration when the
// first text is drawn, once per process; the leak is the library's.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
