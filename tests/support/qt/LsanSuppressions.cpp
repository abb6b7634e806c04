// Leaks inside the system's font and display libraries that the tests cannot free. Compiled into
// every Qt test binary (an interface source of the support library), so that running a test binary
// directly and under ctest agree.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libdbus\nleak:libglib\nleak:libQt6Gui\nleak:libQt6Core\n";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
