#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A virtual X server for the Windows tests that draw: Wine's Direct2D draws
# through OpenGL and needs an X display even for an image in memory. One
# Xvfb serves the whole test run, on a display number it picks itself.
#   wine-xvfb.sh start STATE       starts it; STATE gets "NUMBER PID"
#   wine-xvfb.sh run STATE CMD...  runs CMD with DISPLAY set to it
#   wine-xvfb.sh stop STATE        stops it
set -eu
command=$1
state=$2
shift 2

case "$command" in
start)
	if [ -s "$state" ]; then
		# One left behind by an interrupted run.
		kill "$(cut -d' ' -f2 "$state")" 2>/dev/null || true
	fi
	rm -f "$state" "$state.number"
	# Detached, with no pipe of CTest's held open.
	setsid Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 \
		3>"$state.number" </dev/null >/dev/null 2>&1 &
	pid=$!
	tries=0
	while ! grep -q '^[0-9]' "$state.number" 2>/dev/null; do
		tries=$((tries + 1))
		if [ "$tries" -gt 200 ] || ! kill -0 "$pid" 2>/dev/null; then
			echo "Xvfb did not start (the xvfb package is installed by tools/setup.sh)" >&2
			exit 1
		fi
		sleep 0.1
	done
	echo "$(head -n1 "$state.number") $pid" >"$state"
	rm -f "$state.number"
	;;
run)
	if [ ! -s "$state" ]; then
		echo "no Xvfb started ($state)" >&2
		exit 1
	fi
	DISPLAY=":$(cut -d' ' -f1 "$state")"
	export DISPLAY
	exec "$@"
	;;
stop)
	if [ -s "$state" ]; then
		kill "$(cut -d' ' -f2 "$state")" 2>/dev/null || true
	fi
	rm -f "$state"
	;;
*)
	echo "usage: wine-xvfb.sh start|run|stop STATE [CMD...]" >&2
	exit 2
	;;
esac
