// Linked into every program of a sanitizer build (VYN_SANITIZE): the options
// the runtimes start with, so that a run by hand reports as the suite does.
// The environment's ASAN_OPTIONS, LSAN_OPTIONS and UBSAN_OPTIONS still win.
extern "C" {

const char *__asan_default_options()
{
    // Programs that end without their destructors (a crash, _exit) skip the leak check.
    // An allocation keeps its allocator and the frame that called it, no more:
    // a leak suppression matches any frame of the stack kept, and a deeper one
    // would reach the toolkit's frames under this project's own allocations
    // too. For the whole stacks of a report, run with
    // ASAN_OPTIONS=fast_unwind_on_malloc=0:malloc_context_size=40: the fast
    // unwinder stops at Qt's frames, which have no frame pointers.
    return "detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_init_order=1"
           ":check_initialization_order=1:malloc_context_size=2";
}

const char *__lsan_default_options()
{
    return "suppressions=" VYN_LEAK_SUPPRESSIONS ":print_suppressions=0";
}

const char *__ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1:suppressions=" VYN_UB_SUPPRESSIONS;
}

// Libraries stay loaded to the end: a leak report names the library an
// allocation came from (and its suppression can) only while it is mapped.
// The media stack loads and unloads decoder back ends as it probes them.
int dlclose(void *)
{
    return 0;
}
}
