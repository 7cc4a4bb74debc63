#!/bin/sh
# Runs a test in a mount namespace of its own where one can be had (as root), so that what the
# test mounts over the system's files (a resolver's configuration) is seen by it alone.
if unshare --mount --propagation private true 2>/dev/null; then
    exec unshare --mount --propagation private "$@"
fi
exec "$@"
