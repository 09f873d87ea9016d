# bash completion for tessary-setup                                  -*- shell-script -*-

# Screen ids as `tessary-setup list --json` prints them; nothing when adb or python3 is missing.
_tessary_setup_screen_ids()
{
    command -v python3 >/dev/null 2>&1 || return 0
    "$1" list --json 2>/dev/null | python3 -c '
import json, sys
try:
    screens = json.load(sys.stdin)
except ValueError:
    sys.exit(0)
for screen in screens if isinstance(screens, list) else []:
    if isinstance(screen, dict) and screen.get("id"):
        print(screen["id"])
' 2>/dev/null
}

_tessary_setup()
{
    local cur prev words cword
    _init_completion -n = || return

    case $prev in
        --apk)
            _filedir apk
            return
            ;;
        --extras)
            _filedir json
            return
            ;;
        --png)
            _filedir png
            return
            ;;
        --wifi-security)
            COMPREPLY=($(compgen -W 'WPA WEP NONE EAP' -- "$cur"))
            return
            ;;
        --code | --jobs | --server | --timeout | --pair-address | --connect-address | --apk-url | --wifi | --locale | --time-zone | --accept-signer)
            return
            ;;
    esac

    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --apk | --code | --jobs | --server | --timeout | --pair-address | --connect-address | --apk-url | --wifi | \
                --wifi-security | --locale | --time-zone | --extras | --png | --accept-signer)
                ((i++))
                ;;
            -*) ;;
            *)
                command=${words[i]}
                break
                ;;
        esac
    done

    local options
    case $command in
        "")
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W '--help --help-all --version' -- "$cur"))
            else
                COMPREPLY=($(compgen -W 'list setup pair-qr enroll-qr history inspect' -- "$cur"))
            fi
            return
            ;;
        list) options='--json' ;;
        setup) options='--all --code --jobs --pair-address --connect-address --apk --server --accept-signer --json' ;;
        pair-qr) options='--timeout --apk --server --accept-signer --json' ;;
        enroll-qr) options='--apk --apk-url --server --wifi --wifi-security --wifi-hidden --locale --time-zone --extras
                            --skip-encryption --leave-system-apps --png --json' ;;
        history) options='--json --csv' ;;
        inspect)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W '--json' -- "$cur"))
            else
                _filedir apk
            fi
            return
            ;;
        *) return ;;
    esac

    if [[ $cur == -* || $command != setup ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    # SCREEN-ID=CODE: the code is the operator's to type.
    [[ $cur == *=* ]] && return
    COMPREPLY=($(compgen -W "$(_tessary_setup_screen_ids "${words[0]}")" -- "$cur"))
} &&
    complete -F _tessary_setup tessary-setup

# ex: filetype=sh
