// Linked into every executable of the sanitizer build: the checks it always
// wants, whatever the environment says (ASAN_OPTIONS and friends still win).
extern "C" {

// Leaks are reported when the process exits; the first error ends the run.
const char* __asan_default_options() {
    return "detect_leaks=1:halt_on_error=1:abort_on_error=0:strict_string_checks=1:"
           "check_initialization_order=1:detect_invalid_pointer_pairs=0";
}

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// Caches that system libraries keep for the whole process and never free.
const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}

// Libraries that SDL and FFmpeg load at run time (the video drivers) stay
// loaded until the exit. Unloaded, what they still held shows at the leak
// check as blocks of an "unknown module" that nothing can name or suppress.
int dlclose(void*) { return 0; }
}
