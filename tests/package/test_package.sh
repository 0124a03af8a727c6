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

# Errors fail the test; warnings are listed, and none may concern the
# maintainer scripts, the manual pages or the copyright file.
lintian --fail-on error "$deb" | tee "$tmp/lintian"
if grep -E 'postinst|postrm|manpage|manual-page|groff|copyright' "$tmp/lintian"; then
  echo "lintian found fault with the scripts, the manual pages or the copyright file"
  exit 1
fi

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

# The copyright file carries the program's licence and its notice.
copyright=$root/usr/share/doc/belvortakip/copyright
grep -qx 'License: GPL-3.0-or-later' "$copyright"
grep -q '^Copyright: [0-9]\{4\} NOLT Yazılım' "$copyright"
grep -q '/usr/share/common-licenses/GPL-3' "$copyright"

# The tool's manual page names every command; asked for help, the tool answers on its output.
manual=$(zcat "$root/usr/share/man/man1/belvortakip-db.1.gz")
for command in create add-company add-user demo settings backup restore upgrade; do
  grep -qx ".B belvortakip-db $command" <<<"$manual" || { echo "the manual page lacks $command"; exit 1; }
  grep -qE "^\.B $command( |\$)" <<<"$manual" || { echo "the manual page does not explain $command"; exit 1; }
done
"$root/usr/bin/belvortakip-db" --help >"$tmp/help.out" 2>"$tmp/help.err"
head -1 "$tmp/help.out" | grep -qx 'Kullanım:'
grep -q 'belvortakip-db restore' "$tmp/help.out"
[ ! -s "$tmp/help.err" ]

# The example settings file is in cp1254, as the program writes every settings file.
example=$root/usr/share/belvortakip/Db_Ayar.ini
if iconv -f UTF-8 -t UTF-8 "$example" >/dev/null 2>&1; then echo "the example settings file is not cp1254"; exit 1; fi
iconv -f CP1254 -t UTF-8 "$example" | grep -qx $'Veri Tabanı Yol=\r'

# The set-up and the purge run against temporary roots. The commands that would
# change this machine's groups and owners are stand-ins that note their calls.
fake=$tmp/fakebin
mkdir -p "$fake"
cat >"$fake/getent" <<'EOS'
#!/bin/sh
[ "$1 $2" = "group belvortakip" ] && [ -e "$FAKE_STATE/group" ]
EOS
cat >"$fake/addgroup" <<'EOS'
#!/bin/sh
echo "addgroup $*" >>"$FAKE_STATE/calls"
touch "$FAKE_STATE/group"
EOS
cat >"$fake/delgroup" <<'EOS'
#!/bin/sh
echo "delgroup $*" >>"$FAKE_STATE/calls"
rm -f "$FAKE_STATE/group"
EOS
cat >"$fake/install" <<'EOS'
#!/usr/bin/env bash
args=()
while [ $# -gt 0 ]; do
  case $1 in
    -o|-g) shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
exec /usr/bin/install "${args[@]}"
EOS
chmod +x "$fake"/*
# A machine: its root, and its state (whether the group exists, the calls made).
machine() {
  local name=$1
  mkdir -p "$tmp/$name/root/usr/share/belvortakip" "$tmp/$name/state"
  cp "$example" "$tmp/$name/root/usr/share/belvortakip/"
}
script() {
  local name=$1 which=$2
  shift 2
  DPKG_ROOT=$tmp/$name/root FAKE_STATE=$tmp/$name/state PATH=$fake:$PATH sh "$tmp/control/$which" "$@"
}
calls() { cat "$tmp/$1/state/calls" 2>/dev/null || true; }

# A new machine: the group, the folder and the example are made; a second
# configure (an upgrade) makes nothing; a removal keeps them; the purge takes all.
machine new
etc=$tmp/new/root/etc/belvortakip
script new postinst configure
cmp "$example" "$etc/Db_Ayar.ini"
[ "$(stat -c %a "$etc")" = 750 ]
[ "$(stat -c %a "$etc/Db_Ayar.ini")" = 640 ]
[ "$(calls new)" = "addgroup --system --quiet belvortakip" ]
printf '[DB_YOL]\r\nVeri Taban\xfd Yol=/srv/veri\r\n' >"$etc/Db_Ayar.ini"
script new postinst configure 2.0.0
[ "$(calls new | wc -l)" = 1 ]
script new postrm remove
[ -f "$etc/Db_Ayar.ini" ]
[ "$(calls new | wc -l)" = 1 ]
script new postrm purge
[ ! -e "$etc" ]
[ ! -e "$tmp/new/root/var/lib/belvortakip" ]
[ "$(calls new | tail -1)" = "delgroup --system --quiet belvortakip" ]

# A machine whose administrator made the group and the settings first: the
# set-up adds nothing and the purge takes nothing.
machine own
etc=$tmp/own/root/etc/belvortakip
mkdir -p "$etc"
printf '[DB_YOL]\r\nVeri Taban\xfd Yol=/srv/kendi\r\n' >"$etc/Db_Ayar.ini"
cp "$etc/Db_Ayar.ini" "$tmp/own/kept"
touch "$tmp/own/state/group"
script own postinst configure
script own postrm purge
cmp "$tmp/own/kept" "$etc/Db_Ayar.ini"
[ -z "$(calls own)" ]

# The set-up made the folder and the example; a file of the administrator's
# beside it keeps the folder.
machine shared
etc=$tmp/shared/root/etc/belvortakip
script shared postinst configure
printf 'not\n' >"$etc/notlar.txt"
script shared postrm purge
[ ! -e "$etc/Db_Ayar.ini" ]
[ -f "$etc/notlar.txt" ]

# The machine's settings in a temporary folder, a user without any settings.
export BELVORTAKIP_MACHINE_SETTINGS=$tmp/etc/belvortakip
export XDG_CONFIG_HOME=$tmp/config
tool=$root/usr/bin/belvortakip-db
"$tool" create "$tmp/veri" >/dev/null
"$tool" add-company "$tmp/veri" A "Deneme Ticaret" >/dev/null
printf 'abcabc\n' | "$tool" add-user "$tmp/veri" ali "Ali Veli" >/dev/null
mkdir -p "$BELVORTAKIP_MACHINE_SETTINGS"
# The machine's settings are read whether an editor saved them in UTF-8 or in cp1254.
printf '[DB_YOL]\r\nVeri Tabanı Yol=%s\r\n' "$tmp/veri" >"$BELVORTAKIP_MACHINE_SETTINGS/Db_Ayar.ini"
"$tool" settings | grep -qxF "Veri tabanı klasörü: $tmp/veri"
printf '[DB_YOL]\r\nVeri Taban\xfd Yol=%s\r\n' "$tmp/veri" >"$BELVORTAKIP_MACHINE_SETTINGS/Db_Ayar.ini"
"$tool" settings | grep -qF "Kullanılan Db_Ayar.ini: $BELVORTAKIP_MACHINE_SETTINGS/Db_Ayar.ini"
"$tool" settings | grep -qxF "Veri tabanı klasörü: $tmp/veri"
# The tool writes a portable copy's settings in cp1254 too.
"$tool" settings "$tmp/tasinabilir" "$tmp/veri" >/dev/null
LC_ALL=C grep -q $'Veri Taban\xfd Yol=' "$tmp/tasinabilir/Ayarlar/Db_Ayar.ini"

# A remembered sign-in (password "abcabc") in the user's folder; the probe presses "Tamam".
mkdir -p "$XDG_CONFIG_HOME/belvortakip"
printf '[ACILIS]\r\nANIMSA=True\r\nFIRMA=A\r\nKULLANICI=ali\r\nSIFRE=OM9ZOM9Z\r\n' >"$XDG_CONFIG_HOME/belvortakip/Acilis.ini"
QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH=$plugins QT_QPA_GENERIC_PLUGINS=belvorprobe \
  BELVOR_PROBE_REPORT=$tmp/report timeout 120 "$root/usr/bin/belvortakip"
report=$tmp/report
cat "$report" | grep -v '^mapped=' || true

grep -qx 'title=NOLT Yazılım - Belvor Takip Programı - Sürüm 2.0.0' "$report"
# No message box came up (set -e would let "! grep" pass whatever it found).
if grep '^message=' "$report"; then exit 1; fi
grep -qx 'font=DejaVu Sans Condensed' "$report"
# Qt's Turkish catalogue and the font come from the packages it depends on; nothing
# is loaded from the source or build tree but the probe itself.
grep -q '^mapped=/usr/share/qt6/translations/qtbase_tr.qm$' "$report"
grep -q '^mapped=/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf$' "$report"
if grep '^mapped=' "$report" | grep -v "^mapped=$plugins/" | grep -E "^mapped=($source|$build)/"; then
  echo "loaded from the source or build tree"
  exit 1
fi
# The installed program remembered the sign-in in the user's folder, for the user only.
[ "$(stat -c %a "$XDG_CONFIG_HOME/belvortakip")" = 700 ]
[ "$(stat -c %a "$XDG_CONFIG_HOME/belvortakip/Acilis.ini")" = 600 ]
echo "package $(basename "$deb") passed"
