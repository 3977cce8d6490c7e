#!/bin/sh
# Runs the host as the driver asks and records its exit status for the test.
"$ZANVEK_HOST_BINARY" "$@"
echo $? > "$ZANVEK_EXIT_FILE"
