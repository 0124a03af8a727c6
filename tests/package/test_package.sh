#!/usr/bin/env bash
# Builds the Debian package from this build folder, checks it with lintian and
# appstreamcli, unpacks it into a temporary root and signs the unpacked program
# in to a database folder that a temporary machine settings file names.
# Arguments: build folder, source folder, folder of the probe plugin.
set -euo pipefail
build=$1 source=$2 plugins=$3

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" || { cat "$tmp/cpack.log"; exit 1; }
deb=$(ls "$tmp"/out/*.deb)

# Errors fail the test; warnings are listed.
lintian --fail-on error "$deb"

root=$tmp/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -e "$deb" "$tmp/control"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
for file in usr/bin/belvortakip usr/bin/belvortakip-db usr/share/applications/belvortakip.desktop \
    usr/share/icons/hicolor/scalable/apps/belvortakip.svg usr/share/man/man1/belvortakip-db.1.gz \
    usr/share/belvortakip/Db_Ayar.ini; do
  [ -f "$root/$file" ] || { echo "missing from the package: /$file"; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libfbclient2 firebird3.0-server-core fonts-dejavu-core libqt6widgets6 qt6-translations-l10n; do
  [[ "$depends" == *"$package"* ]] || { echo "Depends lacks $package: $depends"; exit 1; }
done
grep -q 'addgroup --system --quiet belvortakip' "$tmp/control/postinst"

# The machine's settings in a temporary folder, a user without any settings.
export BELVORTAKIP_MACHINE_SETTINGS=$tmp/etc/belvortakip
export XDG_CONFIG_HOME=$tmp/config
tool=$root/usr/bin/belvortakip-db
"$tool" create "$tmp/veri" >/dev/null
"$tool" add-company "$tmp/veri" A "Deneme Ticaret" >/dev/null
printf 'abcabc\n' | "$tool" add-user "$tmp/veri" ali "Ali Veli" >/dev/null
mkdir -p "$BELVORTAKIP_MACHINE_SETTINGS"
printf '[DB_YOL]\r\nVeri Taban\xfd Yol=%s\r\n' "$tmp/veri" >"$BELVORTAKIP_MACHINE_SETTINGS/Db_Ayar.ini"
"$tool" settings | grep -qF "Kullanılan Db_Ayar.ini: $BELVORTAKIP_MACHINE_SETTINGS/Db_Ayar.ini"

# A remembered sign-in (password "abcabc") in the user's folder; the probe presses "Tamam".
mkdir -p "$XDG_CONFIG_HOME/belvortakip"
printf '[ACILIS]\r\nANIMSA=True\r\nFIRMA=A\r\nKULLANICI=ali\r\nSIFRE=OM9ZOM9Z\r\n' >"$XDG_CONFIG_HOME/belvortakip/Acilis.ini"
QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH=$plugins QT_QPA_GENERIC_PLUGINS=belvorprobe \
  BELVOR_PROBE_REPORT=$tmp/report timeout 120 "$root/usr/bin/belvortakip"
report=$tmp/report
cat "$report" | grep -v '^mapped=' || true

grep -qx 'title=NOLT Yazılım - Belvor Takip Programı - Sürüm 2.0.0' "$report"
! grep -q '^message=' "$report"
grep -qx 'font=DejaVu Sans' "$report"
# Qt's Turkish catalogue and the font come from the packages it depends on; nothing
# is loaded from the source or build tree but the probe itself.
grep -q '^mapped=/usr/share/qt6/translations/qtbase_tr.qm$' "$report"
grep -q '^mapped=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf$' "$report"
if grep '^mapped=' "$report" | grep -v "^mapped=$plugins/" | grep -E "^mapped=($source|$build)/"; then
  echo "loaded from the source or build tree"
  exit 1
fi
# The installed program remembered the sign-in in the user's folder, for the user only.
[ "$(stat -c %a "$XDG_CONFIG_HOME/belvortakip")" = 700 ]
[ "$(stat -c %a "$XDG_CONFIG_HOME/belvortakip/Acilis.ini")" = 600 ]
echo "package $(basename "$deb") passed"
