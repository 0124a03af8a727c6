#!/usr/bin/env bash
# Installs what is missing, builds the program, makes a demo database folder on
# first use and starts the program.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh

build=build
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBELVOR_TESTS=OFF -DBELVOR_WERROR=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target belvortakip belvortakip-db

appdir="$build/src"
tool="$appdir/belvortakip-db"
folder="$(pwd)/$appdir/DemoVeri"
if [ ! -f "$folder/FIRMA.FDB" ]; then
  "$tool" create "$folder"
  company=$("$tool" add-company "$folder" DEMO "Deneme Ticaret Ltd. Şti." | tail -n 1)
  password=$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 10)
  printf '%s\n' "$password" | "$tool" add-user "$folder" demo "Deneme Kullanıcısı" >/dev/null
  "$tool" demo "$folder" DEMO 300 >/dev/null
  "$tool" settings "$appdir" "$folder" >/dev/null
  echo "Deneme veri tabanı hazır: $folder (şirket DEMO, dosya $company.FDB)"
  echo "Giriş: Firma Kodu DEMO, Kullanıcı Adı demo, Şifre $password"
  echo "Bu şifre yalnızca şimdi gösterilir; not edin."
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Ekran bulunamadı (DISPLAY tanımlı değil): program bir masaüstü oturumunda ya da Xvfb altında başlatılmalı." >&2
  exit 1
fi
exec "$appdir/belvortakip"
