# The environment every test runs in: headless, and any sanitizer report
# fails the test. scripts/test.sh sources it; source it yourself to run one
# test again by hand (README, "One test at a time").
brevado_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export QT_QPA_PLATFORM=offscreen
# intercept_tls_get_addr=0: the leak checker's record of dynamic thread-local
# blocks goes wrong for plugins loaded at run time (the media back end), and
# its thread-stopping pass then crashes at exit instead of reporting.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$brevado_root/tests/sanitizer/lsan.supp:print_suppressions=0"
unset brevado_root
