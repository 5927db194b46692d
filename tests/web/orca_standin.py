#!/usr/bin/python3
# Stands in for Orca refusing to start, for the suite's retry; later starts
# are Orca's own, run as the suite runs it:
#   OBJTWEAK_ORCA=orca_standin.py OBJTWEAK_STANDIN="HOW TIMES COUNT"
# Its first TIMES starts fail as HOW says, counted in the file COUNT.
#   beside_another: Orca's words for another Orca of the user, status 1
#   silent: nothing is said, and the status is wrong
import os
import runpy
import shutil
import sys

how, times, count = os.environ["OBJTWEAK_STANDIN"].split(" ")
runs = 1
if os.path.exists(count):
    with open(count) as counted:
        runs += int(counted.read())
with open(count, "w") as counted:
    counted.write(str(runs))
if runs > int(times):
    runpy.run_path(shutil.which("orca"), run_name="__main__")
elif how == "beside_another":
    print("Another screen reader process is already running for this session.\n"
          "Run \u201corca --replace\u201d to replace that process with a new one.")
    sys.exit(1)
elif how == "silent":
    sys.exit(3)
else:
    sys.exit("orca_standin.py: no way to fail called " + how)
