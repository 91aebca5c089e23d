#!/bin/sh
# Runs the test executable given without root's right to read and write every
# folder, so that the folders the tests lock stay locked. A plain user, or a
# machine without setpriv, runs it as it is.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null 2>&1; then
    exec setpriv --bounding-set=-dac_override,-dac_read_search "$@"
fi
exec "$@"
