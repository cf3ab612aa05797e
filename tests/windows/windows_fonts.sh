# Sourced by what makes a Wine prefix for the Windows program (the build's wine-run, the
# package test, the screenshots).
#
# install_windows_fonts LOG
#   Gives the prefix in WINEPREFIX the faces Windows has in its Fonts folder, from
#   Debian's fonts-wine, which Wine does not look in; and lists Tahoma in the registry
#   under its full name, as Windows lists every installed face: that list is where Qt's
#   FreeType font engine finds a face's file. The windows draw in Tahoma alone (their
#   boxes too: Windows' dialog face, MS Shell Dlg 2, stands for Tahoma). Wine's commands'
#   output goes to LOG; non-zero when the face cannot be listed.
#
# Debian's Tahoma Bold is left out. It is not bold: its outlines are the regular face's,
# stems as thin, with wider advances, and only its 9 to 12 pixel bitmaps are bold, where
# Windows' own Tahoma Bold is bold throughout. Without it, bold Tahoma is the regular
# face emboldened, as the Linux program draws it.
install_windows_fonts() {
  local log=$1 font
  for font in /usr/share/wine/fonts/*; do
    [ "${font##*/}" = tahomabd.ttf ] || cp "$font" "$WINEPREFIX/drive_c/windows/Fonts/"
  done
  timeout 60 wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' \
    /v 'Tahoma (TrueType)' /t REG_SZ /d tahoma.ttf /f </dev/null >>"$log" 2>&1
}
