// The sanitizers' options for every test program, built in rather than
// passed through the environment: ctest's per-test environment reaches the
// programs only one variable deep, and a test run by hand gets the same
// options as one run by ctest. A variable set in the environment still wins.

extern "C" {

const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1";
}

const char* __lsan_default_options()
{
    return "suppressions=" QB_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

const char* __tsan_default_options()
{
    return "halt_on_error=1:second_deadlock_stack=1";
}

} // extern "C"
