; Quiremont's Windows installer, made on Debian with makensis by
; packaging/windows/make-packages.sh, which passes:
;   VERSION    the program's version, a.b.c.d
;   STAGE      the folder `cmake --install` filled with the program (the portable zip's)
;   FILES      the File lines for everything in STAGE but the price list, as an include
;   REMOVALS   the matching Delete and RMDir lines, as an include
;   OUTFILE    the installer to write
;
; It installs for the user who runs it, under %LOCALAPPDATA%\Programs\Quiremont, where
; the author can edit the price list beside the program without administrator rights.
; The price list is never replaced once there; the uninstaller keeps it unless its
; "Price list" part is ticked, or it is run with /REMOVEPRICELIST.
;   Quiremont-<version>-setup.exe /S [/D=folder]           installs silently
;   "Uninstall Quiremont.exe" /S [/REMOVEPRICELIST]         removes silently

; A 64-bit installer for the 64-bit program: it runs where the program does, Wine's
; 64-bit build included.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh

!define PRODUCT "Quiremont"
!define PUBLISHER "The Quiremont developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quiremont"
!define UNINSTALLER "Uninstall Quiremont.exe"
!define PRICE_LIST "quiremont.ini"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Quiremont"
; An upgrade goes where the earlier version is, and finds its price list there.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "FileDescription" "${PRODUCT} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}"

!define MUI_ICON "${STAGE}\Project1.ico"
!define MUI_UNICON "${STAGE}\Project1.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\quiremont.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Quiremont"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\${PRICE_LIST}"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the price list"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!define MUI_COMPONENTSPAGE_TEXT_TOP "Tick the price list to remove your prices too. Left unticked, quiremont.ini stays in the folder, and the next install keeps it."
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

Section "Quiremont" SecProgram
  SectionIn RO
  !include "${FILES}"

  ; The author's prices stay when the program is installed again or upgraded.
  SetOutPath "$INSTDIR"
  SetOverwrite off
  File "${STAGE}\${PRICE_LIST}"
  SetOverwrite on

  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  ; A shortcut starts the program in $OUTDIR, its own folder, where the About window
  ; finds its picture.
  SetOutPath "$INSTDIR"
  CreateShortCut "$SMPROGRAMS\Quiremont.lnk" "$INSTDIR\quiremont.exe" "" \
                 "$INSTDIR\quiremont.exe" 0 SW_SHOWNORMAL "" "Print-on-demand royalty calculator"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quiremont.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "un.Quiremont" UnSecProgram
  SectionIn RO
  !include "${REMOVALS}"
  Delete "$INSTDIR\${UNINSTALLER}"
  Delete "$SMPROGRAMS\Quiremont.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.Price list" UnSecPriceList
  Delete "$INSTDIR\${PRICE_LIST}"
SectionEnd

; Last: the folder goes only when nothing is left in it, so a kept price list, or a file
; of the author's own, keeps it.
Section "-un.Folder"
  SetOutPath "$TEMP"
  RMDir "$INSTDIR"
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${UnSecProgram} "The program, its DLLs, its Start-menu entry and its entry in the list of apps."
  !insertmacro MUI_DESCRIPTION_TEXT ${UnSecPriceList} "Your prices: quiremont.ini, beside the program."
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END

Function un.onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVEPRICELIST" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${UnSecPriceList}
  ${EndIf}
FunctionEnd
