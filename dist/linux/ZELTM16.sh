#!/bin/sh
# ZELTM16 as the package starts it (installed as /usr/bin/ZELTM16).
#
# The IDE keeps its settings in its own program folder (Global.ini, the debug
# settings, the debugging panes' settings, the watch list), which a user cannot
# write in a system-wide installation. So each user runs the IDE from a folder
# of their own, ${XDG_DATA_HOME:-~/.local/share}/zeltmicro, laid out like the
# installation folder: the programs and libraries copied (the IDE finds its
# folder from its own file), the settings files copied once and then kept, and
# everything else linked to the installation. After an upgrade the next start
# copies the new programs and keeps the settings. Where no such folder can be
# made, the IDE runs from the installation itself.
set -u

here=$(dirname "$(readlink -f "$0")")
installation=$(cd "$here/../../opt/zeltmicro" 2>/dev/null && pwd) || installation=/opt/zeltmicro

# Brings the user's folder up to date with the installation; fails when the
# folder cannot be written.
refresh_user_folder() {
    user=$1
    mkdir -p "$user/IDE" || return 1
    for folder in Cfg INC Doc; do
        [ -e "$installation/$folder" ] || continue
        [ "$(readlink "$user/$folder" 2>/dev/null)" = "$installation/$folder" ] && continue
        rm -rf "${user:?}/$folder" && ln -s "$installation/$folder" "$user/$folder" || return 1
    done
    for file in "$installation"/IDE/*; do
        name=${file##*/}
        target=$user/IDE/$name
        case $name in
            *.ini)
                # The user's settings: seeded from the installation once.
                [ -e "$target" ] || cp "$file" "$target" || return 1
                ;;
            *)
                if [ -f "$file" ] && { [ -x "$file" ] || [ "${name%.so}" != "$name" ]; }; then
                    # A copy, renamed into place, so that a running IDE keeps its file.
                    cmp -s "$file" "$target" 2>/dev/null && continue
                    cp "$file" "$target.new.$$" && mv -f "$target.new.$$" "$target" || return 1
                else
                    [ "$(readlink "$target" 2>/dev/null)" = "$file" ] && continue
                    rm -rf "$target" && ln -s "$file" "$target" || return 1
                fi
                ;;
        esac
    done
}

if [ -n "${HOME:-}" ]; then
    user=${XDG_DATA_HOME:-$HOME/.local/share}/zeltmicro
    if refresh_user_folder "$user" 2>/dev/null; then
        exec "$user/IDE/ZELTM16" "$@"
    fi
    rm -f "$user"/IDE/*.new.$$ 2>/dev/null
fi
exec "$installation/IDE/ZELTM16" "$@"
