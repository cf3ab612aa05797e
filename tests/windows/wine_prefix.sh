# Sourced by the tests that make a Wine prefix of their own for the Windows packages (the
# package test, the screenshots). `fail` must be defined by the script that sources this.
source "$(dirname "${BASH_SOURCE[0]}")/windows_fonts.sh"

# new_wine_prefix PREFIX LOG
#   A Wine prefix in PREFIX as a fresh Windows user's profile: nothing installed. Sets
#   and exports WINEPREFIX and Wine's settings; Wine's output goes to LOG. Non-zero when
#   the prefix cannot be made.
new_wine_prefix() {
  local log=$2
  export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all
  # No menu entries on this machine's desktop, and no offer to fetch Mono or Gecko.
  export WINEDLLOVERRIDES="winemenubuilder.exe,mscoree,mshtml=d"
  timeout 300 wine wineboot -i </dev/null >"$log" 2>&1 &&
    # A program that crashes ends at once, not behind Wine's crash box.
    timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD \
      /d 0 /f </dev/null >>"$log" 2>&1 &&
    # Wine 8 says it is Windows 7 unless told otherwise; Qt 6, and so the installer, need
    # Windows 10.
    timeout 60 wine reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d win10 /f \
      </dev/null >>"$log" 2>&1 &&
    timeout 120 wineserver -w || return 1
  # Wine does not look in Debian's fonts-wine folder by itself; Windows has these faces
  # (Tahoma among them) in its own, and lists them where Qt's FreeType engine looks.
  install_windows_fonts "$log"
}
