#!/usr/bin/env bash
# Builds the Debian package from the finished build, unpacks it into a scratch root as dpkg
# would install it under /, and checks it as a user's hosts and desktop would see it; then
# installs the build for a user (scratch home) and checks that the tar.gz made afterwards
# is still laid out for its own prefix.
#   check-package.sh BUILD_DIR SCRATCH_DIR ARDOUR_VST3_SCANNER
set -euo pipefail
build="$1"
scratch="$2"
scanner="$3"
uri="https://velderdsp.com/plugins/corvane"

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" > "$scratch/cpack.log" 2>&1 \
    || { cat "$scratch/cpack.log"; fail "cpack could not build the Debian package"; }
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $scratch/out"
deb="${debs[0]}"

[ "$(dpkg-deb -f "$deb" Package)" = corvane ] || fail "package name"
# (Output is captured before grep -q reads it: grep stopping early would fail the pipe.)
depends="$(dpkg-deb -f "$deb" Depends)"
grep -q libasound2 <<< "$depends" || fail "no run-time dependencies computed: $depends"

# Named for the CPU its binaries are for: the VST3 bundle's binary folder says which.
arch="$(dpkg-deb -f "$deb" Architecture)"
cpu="$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_CPU 2> /dev/null)" || fail "unknown architecture $arch"
vst3_binary="Corvane.vst3/Contents/$cpu-linux/Corvane.so"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"

for file in usr/bin/Corvane usr/bin/corvane-render \
            usr/lib/lv2/Corvane.lv2/manifest.ttl "usr/lib/vst3/$vst3_binary" \
            usr/share/applications/com.velderdsp.Corvane.desktop usr/share/icons/hicolor/512x512/apps/corvane.png \
            usr/share/man/man1/corvane-render.1.gz usr/share/doc/corvane/LICENSE usr/share/doc/corvane/NOTICE; do
    [ -f "$root/$file" ] || fail "the package has no /$file"
done

# LV2 hosts (lilv) find the plug-in in the installed /usr/lib/lv2, and its binary there.
listed="$(LV2_PATH="$root/usr/lib/lv2" lv2ls)"
[ "$listed" = "$uri" ] || fail "lv2ls on the installed bundle lists '$listed'"
info="$(LV2_PATH="$root/usr/lib/lv2" lv2info "$uri")"
grep -q "Binary: *file://$root/usr/lib/lv2/Corvane.lv2/libCorvane.so" <<< "$info" \
    || fail "lv2info does not find the installed binary: $info"

# A VST3 host's scanner (Ardour's) loads the installed bundle and finds the plug-in.
scan="$(HOME="$scratch/home" XDG_CACHE_HOME="$scratch/home/.cache" XDG_CONFIG_HOME="$scratch/home/.config" \
        LD_LIBRARY_PATH="$(dirname "$scanner")" "$scanner" -f "$root/usr/lib/vst3/Corvane.vst3" 2>&1)" \
    || fail "the VST3 scanner failed: $scan"
grep -q "Found Plugin: Corvane" <<< "$scan" || fail "the VST3 scanner found no Corvane: $scan"

# The desktop entry is valid and starts the installed app with the installed icon.
desktop-file-validate "$root/usr/share/applications/com.velderdsp.Corvane.desktop"
grep -qx "Exec=Corvane" "$root/usr/share/applications/com.velderdsp.Corvane.desktop" || fail "desktop entry Exec"
grep -qx "Icon=corvane" "$root/usr/share/applications/com.velderdsp.Corvane.desktop" || fail "desktop entry Icon"

# The installed corvane-render runs, and its manual page documents every option it lists.
help="$("$root/usr/bin/corvane-render" --help)" || fail "the installed corvane-render does not run"
manual="$(zcat "$root/usr/share/man/man1/corvane-render.1.gz" | sed 's/\\-/-/g')"
for option in $(grep -o -E -- '--[a-z][a-z-]*' <<< "$help" | sort -u); do
    grep -q -- "$option" <<< "$manual" || fail "the manual page does not document $option (sync packaging/corvane-render.1 with --help)"
done
warnings="$(man --warnings -E UTF-8 -l "$root/usr/share/man/man1/corvane-render.1.gz" 2>&1 > /dev/null)"
[ -z "$warnings" ] || fail "the manual page renders with warnings: $warnings"

# Installing for one user (a prefix in $HOME) puts the bundles where that user's hosts look.
# A package made after that, even in a staging folder inside $HOME, is still laid out for
# its own prefix: the user's install never leaks into packages.
home="$scratch/home"
HOME="$home" cmake --install "$build" --prefix "$home/.local" > "$scratch/install.log" 2>&1 \
    || { cat "$scratch/install.log"; fail "cmake --install into a prefix in \$HOME failed"; }
for file in ".vst3/$vst3_binary" .lv2/Corvane.lv2/manifest.ttl .local/bin/corvane-render .local/bin/Corvane; do
    [ -f "$home/$file" ] || fail "installing with the prefix ~/.local made no ~/$file"
done
HOME="$scratch" cpack --config "$build/CPackConfig.cmake" -G TGZ -B "$scratch/out" > "$scratch/cpack.log" 2>&1 \
    || { cat "$scratch/cpack.log"; fail "cpack could not build the tar.gz"; }
tarballs=("$scratch"/out/*.tar.gz)
[ ${#tarballs[@]} -eq 1 ] && [ -f "${tarballs[0]}" ] || fail "expected one .tar.gz in $scratch/out"
listing="$(tar -tzf "${tarballs[0]}" | cut -d/ -f2-)"
for file in "lib/vst3/$vst3_binary" lib/lv2/Corvane.lv2/manifest.ttl bin/corvane-render bin/Corvane; do
    grep -qx "$file" <<< "$listing" || fail "the tar.gz has no $file"
done

echo "package $(basename "$deb") installs and is found by lv2ls and the VST3 scanner"
