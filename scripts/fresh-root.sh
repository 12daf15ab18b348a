#!/usr/bin/env bash
# Tries the README's Quick start as a newcomer would, on a bare Debian 12: makes a minimal
# root with debootstrap (variant minbase) from the Debian mirror this machine's apt uses,
# clones this repository's current commit into it and runs scripts/demo.sh and
# scripts/test.sh there, first as a user with sudo (on the bare root, so set-up installs
# through sudo), then as root in a clone of its own. Prints each command's time and result;
# the full output goes to logs beside the root. Run as root:
#   scripts/fresh-root.sh [WORK_DIR]
# CORVANE_JOBS (default 4) is passed on. The root starts with an empty compiler cache; it
# is removed afterwards unless CORVANE_KEEP_ROOT=1.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${CORVANE_JOBS:-4}"
user=newcomer

[ "$(id -u)" -eq 0 ] || { echo "fresh-root: run as root (debootstrap, chroot, mounts)" >&2; exit 1; }
command -v debootstrap > /dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap

work="${1:-$(mktemp -d /var/tmp/corvane-fresh-root.XXXXXX)}"
root="$work/root"
logs="$work/logs"
mkdir -p "$root" "$logs"
branch="$(git -C "$repo" rev-parse --abbrev-ref HEAD)"
commit="$(git -C "$repo" rev-parse --short HEAD)"

# The same Debian mirror and suites as this machine's apt sources.
mapfile -t sources < <(apt-get indextargets --format '$(RELEASE) $(REPO_URI)' | sort -u |
    awk '$1 ~ /^bookworm(-updates|-security)?$/ { print }')
mirror="$(printf '%s\n' "${sources[@]}" | awk '$1 == "bookworm" { print $2; exit }')"
[ -n "$mirror" ] || { echo "fresh-root: no bookworm mirror in this machine's apt sources" >&2; exit 1; }

mounts=()
cleanup()
{
    # Whatever the tests left running inside (an X server, a JACK server) ends first.
    local pid
    for pid in /proc/[0-9]*; do
        [ "$(readlink "$pid/root" 2> /dev/null)" = "$root" ] && kill -9 "${pid#/proc/}" 2> /dev/null
    done
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" 2> /dev/null || umount -l "${mounts[i]}" || true
    done
    if grep -q " $root/" /proc/mounts; then
        echo "fresh-root: mounts remain below $root; not removing it" >&2
    elif [ "${CORVANE_KEEP_ROOT:-0}" != 1 ]; then
        rm -rf --one-file-system "$root"
    fi
}
trap cleanup EXIT

mount_in_root()
{
    local target="$root$1"
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    mounts+=("$target")
}

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb "$@"; }

echo "fresh-root: debootstrap --variant=minbase bookworm from $mirror into $root"
start=$SECONDS
debootstrap --variant=minbase bookworm "$root" "$mirror" > "$logs/debootstrap.log" 2>&1 \
    || { tail -20 "$logs/debootstrap.log"; exit 1; }
printf 'deb %s %s main\n' $(printf '%s\n' "${sources[@]}" | awk '{ print $2, $1 }') > "$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# As in any chroot: packages must not start their services here.
printf '#!/bin/sh\nexit 101\n' > "$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
echo "fresh-root: root made in $((SECONDS - start)) s"

mount_in_root /proc -t proc proc
mount_in_root /sys -t sysfs sysfs
mount_in_root /dev --bind /dev
mount_in_root /dev/pts --bind /dev/pts
mount_in_root /dev/shm -t tmpfs -o mode=1777 tmpfs

# The newcomer's account: a user allowed to use sudo, as on a typical desktop.
in_root apt-get update -qq > "$logs/sudo.log" 2>&1
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends sudo >> "$logs/sudo.log" 2>&1
in_root useradd --create-home --shell /bin/bash --groups sudo "$user"
echo "$user ALL=(ALL) NOPASSWD: ALL" > "$root/etc/sudoers.d/$user"
chmod 0440 "$root/etc/sudoers.d/$user"

results=()
# try WHO COMMAND: runs one of the README's commands in WHO's clone, with a login shell's
# environment and nothing of this machine's.
try()
{
    local who="$1" command="$2"
    local log="$logs/$who-$(basename "$command" .sh).log"
    local start=$SECONDS result=passed
    echo "fresh-root: $who runs $command (log: $log)"
    if [ "$who" = root ]; then
        in_root HOME=/root bash -lc "cd ~/corvane && CORVANE_JOBS=$jobs $command" > "$log" 2>&1 || result=FAILED
    else
        in_root su - "$who" -c "cd ~/corvane && CORVANE_JOBS=$jobs $command" > "$log" 2>&1 || result=FAILED
    fi
    local took=$((SECONDS - start))
    local summary
    summary="$(grep -E 'tests passed|tests failed|error:|FAILED|CMake Error' "$log" | tail -3 || true)"
    results+=("$(printf '%-9s %-16s %-7s %3d min %02d s  %s' "$who" "$command" "$result" $((took / 60)) $((took % 60)) "${summary//$'\n'/ | }")")
    echo "${results[-1]}"
    [ "$result" = passed ] || tail -40 "$log"
}

clone()
{
    local who="$1" home="$2"
    git clone --quiet --branch "$branch" "$repo" "$root$home/corvane"
    in_root chown -R "$who:$who" "$home/corvane"
}

clone "$user" "/home/$user"
try "$user" scripts/demo.sh
try "$user" scripts/test.sh
clone root /root
try root scripts/demo.sh
try root scripts/test.sh

echo "fresh-root: commit $commit, CORVANE_JOBS=$jobs, Debian $(cat "$root/etc/debian_version") minbase"
printf '%s\n' "${results[@]}"
! printf '%s\n' "${results[@]}" | grep -q FAILED
