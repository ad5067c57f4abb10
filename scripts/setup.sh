#!/usr/bin/env bash
# Installs what building, running and testing Pointerwright needs on Debian 12.
# Idempotent: prints nothing and changes nothing when everything is present.
set -euo pipefail

need=(cmake make python3 g++-mingw-w64-i686 binutils-mingw-w64-i686
      g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 googletest
      wine wine32:i386 wine64 xvfb xdotool imagemagick fonts-wqy-microhei x11-utils
      pulseaudio pulseaudio-utils locales
      # Wine's own fonts: without them its caption buttons show "0 1 r".
      fonts-wine
      # ALSA's PulseAudio plugins for Wine's 32- and 64-bit audio drivers.
      libasound2-plugins:i386 libasound2-plugins:amd64)

# The program's two languages are tried under Wine by running it with
# LANG=en_US.UTF-8 or LANG=zh_CN.UTF-8 (and de_DE.UTF-8 for a language it
# has no texts for).  Wine takes its locale from the host's, so each must
# exist there; without it Wine falls back to US English for all of them.
locales=(en_US zh_CN de_DE)

have_locale() { locale -a 2>/dev/null | grep -qix "$1.utf-\?8"; }

missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  missing=("${need[@]}")
else
  for p in "${need[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
fi
missing_locales=()
for l in "${locales[@]}"; do have_locale "$l" || missing_locales+=("$l"); done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO dpkg --add-architecture i386
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
for l in "${missing_locales[@]}"; do
  echo "setup: generating the locale $l.UTF-8"
  $SUDO localedef -i "$l" -c -f UTF-8 -A /usr/share/locale/locale.alias "$l.UTF-8"
done
echo "setup: done"
