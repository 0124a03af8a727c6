#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing.
set -euo pipefail

packages=(
  g++ cmake pkg-config clang-format
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  firebird3.0-server
  qt6-base-dev qt6-translations-l10n libgl-dev libx11-dev
  libsodium-dev
  libgsf-1-dev libfreexl-dev
  fonts-liberation poppler-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-apps
  fonts-dejavu-core fonts-dejavu-extra
  dpkg-dev lintian appstream
)
# The readers' fuzz targets (tests/fuzz/run.sh, which passes --fuzz) need clang's libFuzzer.
if [ "${1:-}" = --fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi

# Two copies of the program must open the same database files: the embedded
# engine's default ServerMode (Super) locks a database to one process.
configure_firebird() {
  local conf=/etc/firebird/3.0/firebird.conf
  [ -f "$conf" ] || return 0
  grep -qE '^ServerMode *= *SuperClassic' "$conf" && return 0
  if [ ! -w "$conf" ]; then
    echo "$conf yazılamıyor: ServerMode = SuperClassic ayarı için root yetkisi gerekiyor." >&2
    return 1
  fi
  sed -i -E '/^ServerMode *=/d' "$conf"
  printf '\nServerMode = SuperClassic\n' >>"$conf"
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  configure_firebird
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Eksik paketler var (${missing[*]}); kurmak için root yetkisi gerekiyor." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# The server package would start the machine's own service: users start it when
# they need it, and the tests run a server of their own.
policy=/usr/sbin/policy-rc.d
own_policy=false
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' >"$policy"
  chmod +x "$policy"
  own_policy=true
fi
trap '$own_policy && rm -f "$policy"' EXIT
apt-get install -y -qq --no-install-recommends "${missing[@]}"
# Nor does it start at boot: a machine that serves the folder enables it itself.
if [[ " ${missing[*]} " == *" firebird3.0-server "* ]]; then
  if command -v systemctl >/dev/null; then
    systemctl disable firebird3.0.service
  else
    update-rc.d firebird3.0 disable
  fi
fi
configure_firebird
