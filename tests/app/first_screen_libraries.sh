#!/usr/bin/env bash
# The program itself links none of the libraries that only a later window uses (mail, sound,
# the print queue, the serial ports, the network, ODBC): they load at their first use, so
# start-up does not wait for them and the dozens of libraries under them.
set -euo pipefail
program=$1
loaded=$(ldd "$program")
late='libcurl|libQt6Multimedia|libcups|libQt6Network|libQt6SerialPort|libudev|libodbc|libgnutls|libkrb5|libpulse'
if found=$(grep -E "^\s*($late)[^ ]*" <<<"$loaded"); then
    echo "$program loads at start-up what its first screen has no use for:"
    echo "$found"
    exit 1
fi
echo "$(grep -c '=>' <<<"$loaded") libraries at start-up"
