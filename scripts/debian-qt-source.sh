# shellcheck shell=bash
# Fetches Debian's own qtbase source, of exactly the host Qt's version, for the cross builds of
# Qt, and names their cache (sourced by the scripts that build one, which set $cache_root and
# $qt_kind).

# The host Qt's Debian version and its upstream part (6.4.2 of 6.4.2+dfsg-10).
host_qt_version() { dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true; }
upstream_version() { local v=${1#*:}; v=${v%%+*}; echo "${v%%-*}"; }

qt_source_as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# A deb-src twin of each Debian entry, so that apt-get source finds Debian's Qt. Idempotent.
enable_debian_sources() {
    if apt-get source --print-uris qt6-base="$(host_qt_version)" >/dev/null 2>&1; then
        return
    fi
    local list=/etc/apt/sources.list.d/debian.sources
    local twin=/etc/apt/sources.list.d/kokoromitoosu-debian-src.sources
    if [ -f "$list" ]; then
        sed 's/^Types:.*/Types: deb-src/' "$list" | qt_source_as_root tee "$twin" >/dev/null
    elif [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list |
            qt_source_as_root tee /etc/apt/sources.list.d/kokoromitoosu-debian-src.list >/dev/null
    else
        echo "no Debian package entry to add a deb-src twin to" >&2
        return 1
    fi
    echo "added the source entries of the Debian archive"
    qt_source_as_root apt-get -o DPkg::Lock::Timeout=900 update
}

# Unpacks the host Qt's qtbase source into the folder $1 and prints the source tree's path.
fetch_qt_source() {
    local work=$1
    enable_debian_sources >&2
    (cd "$work" && apt-get source --only-source qt6-base="$(host_qt_version)" >apt-source.log)
    find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1
}

# A cross-built Qt's folder is named by the host Qt's upstream version, and records its Debian
# one: $qt_prefix and $qt_stamp.
qt_prefix=""
qt_stamp=""
name_qt_folder() {
    qt_prefix=${cache_root:?}/qt6-${qt_kind:?}-$(upstream_version "$(host_qt_version)")
    qt_stamp=$qt_prefix/kokoromitoosu-host-qt-version
}

# Whether that Qt is built for exactly the host Qt's Debian version.
qt_is_cached() {
    name_qt_folder
    [ -n "$(host_qt_version)" ] && [ -f "$qt_stamp" ] &&
        [ "$(cat "$qt_stamp")" = "$(host_qt_version)" ]
}
