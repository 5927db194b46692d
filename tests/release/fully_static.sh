#!/bin/sh
# The static build must start without a dynamic loader or any library.
headers=$(readelf -lW "$1")
dynamic=$(readelf -d "$1")
echo "$dynamic"
if echo "$headers" | grep -q INTERP || ! echo "$dynamic" | grep -q "no dynamic section"; then
  echo "$1 is not fully static"
  exit 1
fi
