#!/bin/sh
# The command must start without loading the C++ runtime.
needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
echo "needed: $needed"
[ "$needed" = "libc.so.6 " ]
