#!/bin/sh
# Runs the GUI test binary on a virtual display of its own.
# usage: run_gui_tests.sh tagmira_gui_tests [gtest options]
set -e
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 GDK_BACKEND=x11
exec xvfb-run -a -s '-screen 0 1280x1024x24' "$@"
