#!/usr/bin/env bash
# Takes the manual's pictures from the real IDE under a virtual display, in
# English and Simplified Chinese, into doc/manual/images/<language>/. Run it
# again whenever the IDE's look changes; the next build puts the pictures into
# the manual.
#   ./tools/dev/screenshots.sh [BUILD_FOLDER]      (default: build)
#
# The pictures show paths (the assembler's command line, the project's), so
# where it can the script shows the IDE as a user of the package has it: the
# installation folder at /opt/zeltmicro and the project below /home/user, in a
# private mount namespace that nothing else sees. Without one the pictures show
# the build's own paths.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" \
    --target zelt-screenshots ZELTM16Asm pipexec zelt_dist_files

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/tools/screenshots/zelt-screenshots" "$work/"
cp -r "$root/examples" "$work/examples"

# One language: the IDE with a fresh profile, so that no saved layout of a
# developer's own IDE shows up. Arguments: locale, program folder, home, output.
take_pictures() {
    HOME="$3" XDG_CONFIG_HOME="$3/.config" LANG=$1 LC_ALL=$1 \
        xvfb-run -a -s "-screen 0 1280x900x24" \
        "$work/zelt-screenshots" "$2" "$work/examples" "$3/projects" "$4"
}
export -f take_pictures
export work

# Runs inside the private mount namespace: /opt and /home are covered by
# views that hold only the installation folder and the user's home.
in_namespace() {
    local dist=$1 home=$2 locale=$3 output=$4
    mkdir -p "$work/opt/zeltmicro" "$work/home/user"
    mount --bind "$dist" "$work/opt/zeltmicro"
    mount --bind "$home" "$work/home/user"
    mount --rbind "$work/opt" /opt
    mount --rbind "$work/home" /home
    take_pictures "$locale" /opt/zeltmicro/IDE /home/user "$output"
}
export -f in_namespace

namespace=(unshare --mount --propagation private)
[ "$(id -u)" -ne 0 ] && namespace+=(--map-root-user)
if ! "${namespace[@]}" true 2>/dev/null; then
    echo "screenshots: no private mount namespace here; the pictures show the build's paths" >&2
    namespace=()
fi

for language in en zh_CN; do
    case $language in
        en) locale=en_US.UTF-8 ;;
        zh_CN) locale=zh_CN.UTF-8 ;;
    esac
    home="$work/$language-home" output="$work/$language-pictures"
    mkdir -p "$home" "$output"
    if [ ${#namespace[@]} -gt 0 ]; then
        "${namespace[@]}" bash -c 'in_namespace "$@"' _ "$build/dist" "$home" "$locale" "$output"
    else
        take_pictures "$locale" "$build/dist/IDE" "$home" "$output"
    fi
    # Fewer colours keep the pictures small without a visible change.
    if command -v pngquant >/dev/null; then
        pngquant --force --skip-if-larger --quality 70-95 --ext .png "$output"/*.png || true
    fi
    mkdir -p "$root/doc/manual/images/$language"
    cp "$output"/*.png "$root/doc/manual/images/$language/"
done
du -ch "$root"/doc/manual/images/*/*.png | tail -n 1
