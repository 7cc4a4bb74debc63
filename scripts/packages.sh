# Installs Debian packages that are missing, for the scripts that need them; source it from bash.
# shellcheck shell=bash
#
# install_missing_packages WHO PACKAGE...
#     installs those of PACKAGE... that are not installed yet, updating the package lists once
#     first; WHO names the script in what it says. Root installs them itself, another user
#     through sudo; without sudo it is told to run the script as root, and it fails.

install_missing_packages() {
    local who=$1
    shift
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "$who: these packages are missing: ${missing[*]}; installing them needs root:" \
                "run the same command as root (after su -), or install sudo" >&2
            return 1
        fi
        as_root=(sudo)
        echo "$who: installing ${missing[*]} through sudo"
    else
        echo "$who: installing ${missing[*]}"
    fi
    # Another install on the same machine may hold the package lock: wait for it.
    local wait_for_lock=(-o DPkg::Lock::Timeout=900)
    "${as_root[@]}" apt-get "${wait_for_lock[@]}" update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait_for_lock[@]}" install -y \
        --no-install-recommends "${missing[@]}"
}
