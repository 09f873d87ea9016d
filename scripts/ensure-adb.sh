#!/usr/bin/env bash
# Makes Debian's adb package one that can pair over Wi-Fi (platform-tools 31 or newer; root,
# or through sudo). Debian 12's own adb is 29.0.6, which has no `adb pair`: there it comes
# from Debian's bookworm-backports archive, whose source is added when missing, built from
# the Debian mirror the machine's apt sources already use. Debian 13 and later carry it in
# the main archive. Other systems get their distribution's adb when none is installed.
#   scripts/ensure-adb.sh
set -euo pipefail

# The oldest Debian adb that pairs; Debian's adb versions carry the epoch 1.
pairing_version=1:31

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

os_id="" version_id="" codename=""
if [ -r /etc/os-release ]; then
    # shellcheck disable=SC1091
    { read -r os_id; read -r version_id; read -r codename; } < <(
        . /etc/os-release && printf '%s\n' "${ID:-}" "${VERSION_ID:-}" "${VERSION_CODENAME:-}")
fi

installed_version() { dpkg-query -W -f='${Status} ${Version}' adb 2>/dev/null | sed -n 's/^install ok installed //p'; }

can_pair() {
    local version
    version=$(installed_version)
    [ -n "$version" ] && dpkg --compare-versions "$version" ge "$pairing_version"
}

# "URI SUITE" for every enabled `deb` entry of the apt sources, one-line and deb822 forms.
apt_entries() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        # Options in brackets may hold spaces: dropped before the fields are split.
        sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$file" | awk '$1 == "deb" && NF >= 3 { print $2, $3 }'
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk '
            function flush(   t, u, s, nt, nu, ns, i, j, isdeb) {
                nt = split(types, t); nu = split(uris, u); ns = split(suites, s)
                isdeb = 0
                for (i = 1; i <= nt; i++) if (t[i] == "deb") isdeb = 1
                if (isdeb && tolower(enabled) != "no")
                    for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++) print u[i], s[j]
                types = uris = suites = ""; enabled = "yes"
            }
            BEGIN { enabled = "yes" }
            /^[ \t]*#/ { next }
            /^[ \t]*$/ { flush(); next }
            {
                field = tolower($1); sub(/:$/, "", field)
                value = $0; sub(/^[^:]*:[ \t]*/, "", value)
                if (field == "types") types = value
                else if (field == "uris") uris = value
                else if (field == "suites") suites = value
                else if (field == "enabled") enabled = value
            }
            END { flush() }
        ' "$file"
    done
}

# Adds bookworm-backports beside the release's own entry unless a source already names it.
ensure_backports_source() {
    local entries mirror target=/etc/apt/sources.list.d/bookworm-backports.sources
    entries=$(apt_entries)
    if awk -v suite=bookworm-backports '$2 == suite { found = 1 } END { exit !found }' <<<"$entries"; then
        return 0
    fi
    mirror=$(awk -v suite=bookworm '$2 == suite { print $1; exit }' <<<"$entries")
    mirror=${mirror:-http://deb.debian.org/debian}
    {
        echo "Types: deb"
        echo "URIs: $mirror"
        echo "Suites: bookworm-backports"
        echo "Components: main"
        if [ -f /usr/share/keyrings/debian-archive-keyring.gpg ]; then
            echo "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
        fi
    } | $sudo tee "$target" >/dev/null
    echo "Added Debian's bookworm-backports archive ($mirror) to the apt sources: $target"
}

if can_pair; then
    exit 0
fi

debian_release=""
if [ "$os_id" = debian ]; then
    # Testing and unstable name no VERSION_ID; they are newer than 13.
    debian_release=${version_id%%.*}
    if [ -z "$debian_release" ]; then
        if [ "$codename" = bookworm ]; then debian_release=12; else debian_release=99; fi
    fi
fi

if [ "$debian_release" = 12 ]; then
    ensure_backports_source
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends -t bookworm-backports adb
elif [ -n "$debian_release" ] && [ "$debian_release" -ge 13 ] 2>/dev/null; then
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends adb
else
    # No Debian archive known to carry a pairing adb here: the distribution's own, if any.
    "$(dirname "$0")/ensure-packages.sh" adb
    exit 0
fi
echo "adb: $(installed_version)"
