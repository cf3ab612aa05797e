# Sourced by the install and package tests.
#
# check_layout <folder> <prefix> <source folder> [<libdir>]
#   <folder> holds an installed tree whose files will live under <prefix> once installed
#   (the same path for `cmake --install`; <root>/usr and /usr for a package unpacked
#   with dpkg -x), the executable's folder in <libexecdir>/quiremont (default libexec). Fails,
#   with the reason on stderr, unless every file is where a desktop looks for it and the
#   desktop entry and metainfo are valid. Under /usr the package manager keeps the list
#   of files, and the Debian package brings its changelog, changelog.Debian.gz, and its
#   copyright; elsewhere the install leaves its own list, and `uninstall`, and LICENSE is
#   the copyright.

appId=org.example.quiremont

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

expected_files() {
  local prefix=$1 libexec=$2
  {
    if [ "$prefix" != /usr ]; then
      echo "$libexec/quiremont/installed-files"
      echo "$libexec/quiremont/uninstall"
    else
      echo share/doc/quiremont/changelog.Debian.gz
    fi
    cat <<EOF
bin/quiremont
bin/quiremont-catalogue
$libexec/quiremont/quiremont
$libexec/quiremont/quiremont-catalogue
$libexec/quiremont/quiremont.ini
share/applications/$appId.desktop
share/doc/quiremont/NEWS.gz
share/doc/quiremont/copyright
share/icons/hicolor/128x128/apps/$appId.png
share/icons/hicolor/16x16/apps/$appId.png
share/icons/hicolor/24x24/apps/$appId.png
share/icons/hicolor/256x256/apps/$appId.png
share/icons/hicolor/32x32/apps/$appId.png
share/icons/hicolor/48x48/apps/$appId.png
share/icons/hicolor/64x64/apps/$appId.png
share/icons/hicolor/scalable/apps/$appId.svg
share/man/man1/quiremont-catalogue.1.gz
share/man/man1/quiremont.1.gz
share/metainfo/$appId.metainfo.xml
share/quiremont/Project1.ico
EOF
  } | LC_ALL=C sort
}

# The value of a key in the [Desktop Entry] group.
entry_value() {
  sed -n "s/^$2=//p" "$1" | head -n 1
}

check_layout() {
  local folder=$1 prefix=$2 source=$3 libexec=${4:-libexec}
  local actual
  # The package's lintian overrides, which Debian 12's backport has none of.
  actual=$(cd "$folder" && find . \( -type f -o -type l \) ! -path ./share/lintian/overrides/quiremont |
           sed 's|^\./||' | LC_ALL=C sort)
  if [ "$actual" != "$(expected_files "$prefix" "$libexec")" ]; then
    diff <(expected_files "$prefix" "$libexec") <(echo "$actual") >&2 || true
    fail "installed files differ from the expected layout (< expected, > installed)"
  fi

  local app=$folder/$libexec/quiremont
  [ -x "$app/quiremont" ] || fail "$libexec/quiremont/quiremont is not executable"
  [ "$(head -c 4 "$app/quiremont" | od -An -c | tr -d ' ')" = '177ELF' ] ||
    fail "$libexec/quiremont/quiremont is not an ELF executable"
  # Under /usr the price list is a link to /etc/quiremont/, which an unpacked package
  # holds beside its usr/.
  local priceList=$app/quiremont.ini
  if [ "$prefix" = /usr ]; then
    [ "$(readlink "$priceList")" = /etc/quiremont/quiremont.ini ] ||
      fail "$libexec/quiremont/quiremont.ini is not a link to /etc/quiremont/quiremont.ini"
    priceList=${folder%/usr}/etc/quiremont/quiremont.ini
  fi
  cmp -s "$priceList" "$source/data/quiremont.ini" ||
    fail "$priceList is not the sample price list"
  cmp -s "$folder/share/quiremont/Project1.ico" "$source/data/Project1.ico" ||
    fail "share/quiremont/Project1.ico is not the program's picture"
  [ -x "$folder/bin/quiremont" ] || fail "bin/quiremont is not executable"
  head -n 1 "$folder/bin/quiremont" | grep -q '^#!/bin/sh' || fail "bin/quiremont is not a launcher"

  local entry=$folder/share/applications/$appId.desktop
  desktop-file-validate "$entry" >&2 || fail "desktop-file-validate rejects $entry"
  # The working folder, where the program finds its picture.
  [ "$(entry_value "$entry" Path)" = "$prefix/share/quiremont" ] ||
    fail "Path=$(entry_value "$entry" Path), expected $prefix/share/quiremont"
  # Exec= is split at spaces: a path with one must come in double quotes.
  local exec=$prefix/bin/quiremont
  [[ "$exec" == *" "* ]] && exec="\"$exec\""
  [ "$(entry_value "$entry" Exec)" = "$exec" ] ||
    fail "Exec=$(entry_value "$entry" Exec), expected $exec"
  [ "$(entry_value "$entry" Icon)" = "$appId" ] || fail "Icon=$(entry_value "$entry" Icon)"

  local size geometry
  for size in 16 24 32 48 64 128 256; do
    geometry=$(identify -format '%m %wx%h' "$folder/share/icons/hicolor/${size}x$size/apps/$appId.png")
    [ "$geometry" = "PNG ${size}x$size" ] || fail "the ${size}x$size icon is $geometry"
  done
  grep -q '<svg[^>]* viewBox="0 0 256 256"' "$folder/share/icons/hicolor/scalable/apps/$appId.svg" ||
    fail "the scalable icon is not a square SVG drawing"

  local doc=$folder/share/doc/quiremont
  zcat "$doc/NEWS.gz" | cmp -s - "$source/NEWS" || fail "share/doc/quiremont/NEWS.gz is not NEWS"
  if [ "$prefix" = /usr ]; then
    cmp -s "$doc/copyright" "$source/debian/copyright" ||
      fail "share/doc/quiremont/copyright is not debian/copyright"
    # The package build's copy of debian/changelog may have an entry of its own on top
    # (a backport's); the rest is the tree's.
    zcat "$doc/changelog.Debian.gz" | tail -n "$(wc -l <"$source/debian/changelog")" |
      cmp -s - "$source/debian/changelog" ||
      fail "share/doc/quiremont/changelog.Debian.gz is not debian/changelog"
  else
    cmp -s "$doc/copyright" "$source/LICENSE" || fail "share/doc/quiremont/copyright is not LICENSE"
  fi
  zcat "$folder/share/man/man1/quiremont.1.gz" | grep -q '^\.TH QUIREMONT 1 ' ||
    fail "share/man/man1/quiremont.1.gz is not the manual page"
  # The day of this version's release, as NEWS has it, in the manual page and the metainfo.
  local version day
  version=$(sed -n 's/^project(quiremont VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
  day=$(awk -v line="Quiremont $version" 'index($0, line " (") == 1 { print substr($0, length(line) + 3, 10) }' "$source/NEWS")
  [ -n "$day" ] || fail "NEWS has no entry for $version"
  zcat "$folder/share/man/man1/quiremont.1.gz" | grep -qxF ".TH QUIREMONT 1 $day \"Quiremont $version\" \"User Commands\"" ||
    fail "the manual page is not dated $day, the release of $version"

  local metainfo=$folder/share/metainfo/$appId.metainfo.xml
  grep -q "<launchable type=\"desktop-id\">$appId.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $appId.desktop"
  grep -qF "<release version=\"$version\" date=\"$day\"/>" "$metainfo" ||
    fail "the metainfo's release is not $version of $day"
  # --pedantic, and not even a pedantic remark (such as a release left out) passes. The
  # one exception: AppStream before 1.0 (Debian 12) does not know the <developer> tag
  # that 1.0 asks for in place of <developer_name>, and says so as an info.
  local report known=.
  report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || known=
  if [[ "$(appstreamcli --version)" =~ version:\ 0\. ]]; then
    report=$(grep -v '^I: [^ ]*: unknown-tag developer$' <<<"$report" || true)
  fi
  [ -n "$known" ] && ! grep -qE '^[EWIP]: ' <<<"$report" || {
    echo "$report" >&2
    fail "appstreamcli validate --pedantic remarks on $metainfo"
  }
  # The whole tree: the metainfo finds its desktop entry and icon where it says.
  appstreamcli validate-tree --no-net "$folder" >&2 || fail "appstreamcli validate-tree rejects $folder"
}
