; Quiremont's Windows installer, made on Debian with makensis by
; packaging/windows/make-packages.sh, which passes:
;   VERSION    the program's version, a.b.c.d
;   STAGE      the folder `cmake --install` filled with the program (the portable zip's)
;   FILES      the File lines for everything in STAGE but the price list, as an include
;   REMOVALS   the matching Delete and RMDir lines, as an include
;   LICENCE    the licence page's text: the program's licence and the third-party notice
;   PICTURES   the folder of the Welcome and Finish pages' pictures, wizard-<percent>.bmp
;   OUTFILE    the installer to write
;
; It installs for the user who runs it, under %LOCALAPPDATA%\Programs\Quiremont, where
; the author can edit the price list beside the program without administrator rights.
; The price list is never replaced once there; the uninstaller keeps it unless its
; "Price list" part is ticked, or it is run with /REMOVEPRICELIST. A sample installed
; where none is gets its prices written with the user's decimal symbol.
;   Quiremont-<version>-setup.exe /S [/D=folder]           installs silently
;   "Uninstall Quiremont.exe" /S [/REMOVEPRICELIST]         removes silently
; Neither runs over a Quiremont that is running from the folder: each says so and offers
; Retry and Cancel; run silently, it ends with status 2 (the uninstaller run in place,
; with _?=<folder>: started plainly, an NSIS uninstaller hands over to a copy of itself
; in %TEMP% and ends at once with 0). An install over an earlier one
; first runs that one's uninstaller, which keeps the price list, so that no file the new
; version dropped stays behind. Exit status: 0 done, 1 cancelled by the user, 2 stopped
; (Quiremont running, or the earlier version not removed), 3 a Windows it cannot run on.

; A 64-bit installer for the 64-bit program: it runs where the program does, Wine's
; 64-bit build included. A 32-bit Windows refuses to start it, with its own message,
; before any line of the installer runs.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh
!include WinVer.nsh
!include WordFunc.nsh

!define PRODUCT "Quiremont"
!define PUBLISHER "The Quiremont developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quiremont"
!define UNINSTALLER "Uninstall Quiremont.exe"
!define PRICE_LIST "quiremont.ini"
!define GUIDE "Quiremont Guide.html"
!define PRICE_LIST_ENTRY "Quiremont Price List"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Quiremont"
; An upgrade goes where the earlier version is (.onInit), and finds its price list there.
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
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURES}\wizard-100.bmp"
!define MUI_WELCOMEPAGE_TEXT "This installs Quiremont ${VERSION}, the royalty calculator for print-on-demand books, for you alone: no administrator rights are needed.$\r$\n$\r$\nAn earlier Quiremont in the same folder is replaced, and your price list is kept.$\r$\n$\r$\nClick Next to continue."
!define MUI_LICENSEPAGE_TEXT_TOP "Quiremont's licence, and those of the Qt and runtime libraries it comes with."
!define MUI_FINISHPAGE_RUN "$INSTDIR\quiremont.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Quiremont"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\${PRICE_LIST}"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the price list"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!define MUI_PAGE_CUSTOMFUNCTION_PRE WizardPicture
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_PRE WizardPicture
!insertmacro MUI_PAGE_FINISH

; What each part frees, from un.onInit; in place of the page's "Space required", which
; would say the opposite of what removal does.
Var ProgramSize
Var PriceListSize
!define MUI_COMPONENTSPAGE_TEXT_TOP "Removing Quiremont frees $ProgramSize. Tick the price list ($PriceListSize) to remove your prices too; left unticked, quiremont.ini stays in the folder, and the next install keeps it."
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ComponentsShow
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; Where an earlier install is, from its entry in the list of apps; empty when there is none.
Var Installed
Var InstalledVersion

; Refuses, with Retry and Cancel, while Quiremont runs from the folder on the stack; a
; silent run cancels (status 2). Windows lets nobody open a running program's file for
; writing, and Wine does the same, so the check needs neither a window nor a process list.
!macro QUIREMONT_NOT_RUNNING un
Function ${un}NotRunning
  Exch $0
  Push $1
  retry:
  ${If} ${FileExists} "$0\quiremont.exe"
    ClearErrors
    FileOpen $1 "$0\quiremont.exe" a
    ${If} ${Errors}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "Quiremont is running from $0.$\r$\n$\r$\nClose it, then click Retry." \
        /SD IDCANCEL IDRETRY retry
      SetErrorLevel 2
      Quit
    ${EndIf}
    FileClose $1
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro QUIREMONT_NOT_RUNNING ""
!insertmacro QUIREMONT_NOT_RUNNING "un."

Function .onInit
  ${IfNot} ${AtLeastWin10}
    MessageBox MB_OK|MB_ICONSTOP "Quiremont needs Windows 10 or Windows 11, 64-bit; this Windows is older." /SD IDOK
    SetErrorLevel 3
    Quit
  ${EndIf}
  Call FindEarlierInstall
  ; Unless told another folder (/D=), an upgrade goes where the earlier version is.
  ${If} $Installed != ""
  ${AndIf} $INSTDIR == "$LOCALAPPDATA\Programs\Quiremont"
    StrCpy $INSTDIR $Installed
  ${EndIf}
  ; First of all, as Windows users expect: the folders of this install and of the earlier
  ; one, again on leaving the directory page for the folder chosen there.
  Call CheckFolders
  ${If} $Installed != ""
  ${AndIf} $InstalledVersion == "${VERSION}"
    MessageBox MB_OKCANCEL|MB_ICONINFORMATION \
      "Quiremont ${VERSION} is already installed, in $Installed.$\r$\n$\r$\nClick OK to install it again (your price list is kept), or Cancel to leave it as it is." \
      /SD IDOK IDOK again
    SetErrorLevel 1
    Quit
    again:
  ${EndIf}
FunctionEnd

; The earlier install, from its entry in the list of apps, into $Installed (its folder, as
; Windows writes folders: no "\" at the end) and $InstalledVersion. An entry whose folder
; no longer holds its uninstaller (deleted by hand, a cleaner, a restored profile) counts
; as none: nothing is left there to remove, and the new install writes the entry anew.
Function FindEarlierInstall
  ReadRegStr $Installed HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $InstalledVersion HKCU "${UNINSTALL_KEY}" "DisplayVersion"
  ${Do}
    StrCpy $0 $Installed 1 -1
    ${IfThen} $0 != "\" ${|} ${ExitDo} ${|}
    StrCpy $Installed $Installed -1
  ${Loop}
  ${If} $Installed != ""
  ${AndIfNot} ${FileExists} "$Installed\${UNINSTALLER}"
    StrCpy $Installed ""
  ${EndIf}
FunctionEnd

Function DirectoryLeave
  Call CheckFolders
FunctionEnd

Function CheckFolders
  Push $INSTDIR
  Call NotRunning
  ${If} $Installed != ""
    Push $Installed
    Call NotRunning
  ${EndIf}
FunctionEnd

; Before the Welcome and Finish pages: their picture drawn for the screen's scale, the
; nearest at or above it, which the page fits to its box (the stock one, made for 100 %,
; is stretched and blocky at 150 %).
Function WizardPicture
  System::Call 'user32::GetDC(p 0) p .r1'
  System::Call 'gdi32::GetDeviceCaps(p r1, i 88) i .r0'  ; LOGPIXELSX
  System::Call 'user32::ReleaseDC(p 0, p r1)'
  ${If} $0 > 144
    File "/oname=$PLUGINSDIR\modern-wizard.bmp" "${PICTURES}\wizard-200.bmp"
  ${ElseIf} $0 > 96
    File "/oname=$PLUGINSDIR\modern-wizard.bmp" "${PICTURES}\wizard-150.bmp"
  ${Else}
    File "/oname=$PLUGINSDIR\modern-wizard.bmp" "${PICTURES}\wizard-100.bmp"
  ${EndIf}
FunctionEnd

Section "Quiremont" SecProgram
  SectionIn RO
  ; The earlier install's own uninstaller, run in place (_?=) and waited for, removes its
  ; files, Start-menu entries and list entry, and keeps the price list.
  ${If} $Installed != ""
    DetailPrint "Removing Quiremont $InstalledVersion from $Installed"
    ClearErrors
    ExecWait '"$Installed\${UNINSTALLER}" /S _?=$Installed' $0
    ${If} ${Errors}
    ${OrIf} $0 != 0
      MessageBox MB_OK|MB_ICONSTOP "Quiremont $InstalledVersion in $Installed could not be removed (status $0); nothing was changed." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
    Delete "$Installed\${UNINSTALLER}"
    Call CarryPriceList
    RMDir "$Installed"
  ${EndIf}
  !include "${FILES}"

  ; The author's prices stay when the program is installed again or upgraded.
  SetOutPath "$INSTDIR"
  ${If} ${FileExists} "$INSTDIR\${PRICE_LIST}"
    DetailPrint "Keeping your price list: $INSTDIR\${PRICE_LIST}"
  ${Else}
    File "${STAGE}\${PRICE_LIST}"
    Call SampleWithUsersDecimal
  ${EndIf}

  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  ; A shortcut starts the program in $OUTDIR, its own folder, where the About window
  ; finds its picture.
  SetOutPath "$INSTDIR"
  CreateShortCut "$SMPROGRAMS\Quiremont.lnk" "$INSTDIR\quiremont.exe" "" \
                 "$INSTDIR\quiremont.exe" 0 SW_SHOWNORMAL "" "Print-on-demand royalty calculator"
  CreateShortCut "$SMPROGRAMS\Quiremont Guide.lnk" "$INSTDIR\${GUIDE}" "" "" 0 SW_SHOWNORMAL \
                 "" "What Quiremont's boxes mean, and how to write its price list"
  CreateShortCut "$SMPROGRAMS\${PRICE_LIST_ENTRY}.lnk" "$WINDIR\notepad.exe" \
                 '"$INSTDIR\${PRICE_LIST}"' "" 0 SW_SHOWNORMAL "" \
                 "Your prices, quiremont.ini, in Notepad: save, then start Quiremont again"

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

; An upgrade into another folder than the earlier install's takes the author's price list
; along, where the new folder has none; where it has one, each stays where it is.
Function CarryPriceList
  ${If} $Installed == $INSTDIR
  ${OrIfNot} ${FileExists} "$Installed\${PRICE_LIST}"
    Return
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\${PRICE_LIST}"
    DetailPrint "Your earlier price list stays in $Installed\${PRICE_LIST}; Quiremont now reads $INSTDIR\${PRICE_LIST}"
    Return
  ${EndIf}
  CreateDirectory "$INSTDIR"
  ClearErrors
  Rename "$Installed\${PRICE_LIST}" "$INSTDIR\${PRICE_LIST}"
  ${If} ${Errors}  ; another drive
    CopyFiles /SILENT "$Installed\${PRICE_LIST}" "$INSTDIR"
    Delete "$Installed\${PRICE_LIST}"
  ${EndIf}
  DetailPrint "Moved your price list from $Installed to $INSTDIR"
FunctionEnd

; The sample writes its prices with "."; where the user's decimal symbol, the one the
; program reads them with, is another, the sample's prices are written with it, so that
; the first window shows the sample's prices and not 0. Only the price keys change.
Function SampleWithUsersDecimal
  System::Call 'kernel32::GetLocaleInfoEx(p 0, i 0x0E, w .r0, i 8) i .r1'  ; LOCALE_SDECIMAL
  ${If} $1 == 0
  ${OrIf} $0 == "."
    Return
  ${EndIf}
  DetailPrint "Writing the sample's prices with your decimal symbol, $\"$0$\""
  FileOpen $2 "$INSTDIR\${PRICE_LIST}" r
  FileOpen $3 "$INSTDIR\${PRICE_LIST}.new" w
  ${Do}
    ClearErrors
    FileRead $2 $4
    ${IfThen} ${Errors} ${|} ${ExitDo} ${|}
    StrCpy $5 $4 10
    StrCpy $6 $4 13
    ${If} $5 == "BasePrice="
    ${OrIf} $6 == "PricePerPage="
      ${WordReplace} $4 "." $0 "+" $4
    ${EndIf}
    FileWrite $3 $4
  ${Loop}
  FileClose $2
  FileClose $3
  Delete "$INSTDIR\${PRICE_LIST}"
  Rename "$INSTDIR\${PRICE_LIST}.new" "$INSTDIR\${PRICE_LIST}"
FunctionEnd

Section "un.Quiremont" UnSecProgram
  SectionIn RO
  !include "${REMOVALS}"
  Delete "$INSTDIR\${UNINSTALLER}"
  Delete "$SMPROGRAMS\Quiremont.lnk"
  Delete "$SMPROGRAMS\Quiremont Guide.lnk"
  Delete "$SMPROGRAMS\${PRICE_LIST_ENTRY}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.Price list" UnSecPriceList
  Delete "$INSTDIR\${PRICE_LIST}"
SectionEnd

; Last: the folder goes only when nothing is left in it, so a kept price list, or a file
; of the author's own, keeps it. The uninstaller leaves it first (it may have been
; started there), without a line about it in the details.
Section "-un.Folder"
  SetDetailsPrint none
  SetOutPath "$TEMP"
  SetDetailsPrint both
  RMDir "$INSTDIR"
  ; The details' last lines say what stays, and where (the box is narrow: the folder on a
  ; line of its own).
  ${If} ${FileExists} "$INSTDIR\${PRICE_LIST}"
    DetailPrint "Kept your price list, ${PRICE_LIST}, which the next install keeps, in its folder:"
    DetailPrint "$INSTDIR"
  ${ElseIf} ${FileExists} "$INSTDIR\*.*"
    DetailPrint "Kept the folder, which holds files of your own:"
    DetailPrint "$INSTDIR"
  ${EndIf}
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${UnSecProgram} "The program, its DLLs, its guide, its Start-menu entries and its entry in the list of apps."
  !insertmacro MUI_DESCRIPTION_TEXT ${UnSecPriceList} "Your prices: quiremont.ini, beside the program."
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END

Function un.ComponentsShow
  FindWindow $0 "#32770" "" $HWNDPARENT
  GetDlgItem $0 $0 1023  ; the "Space required" line
  ShowWindow $0 ${SW_HIDE}
FunctionEnd

Function un.onInit
  Push $INSTDIR
  Call un.NotRunning
  ; The page shows what each part frees: the folder's files but the price list, and the
  ; price list.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  ${GetSize} "$INSTDIR" "/M=${PRICE_LIST} /S=0K /G=0" $3 $1 $2
  IntOp $0 $0 - $3
  IntOp $1 $0 / 1024
  IntOp $2 $0 % 1024
  IntOp $2 $2 * 10
  IntOp $2 $2 / 1024
  StrCpy $ProgramSize "$1.$2 MB"
  StrCpy $PriceListSize "$3 KB"
  ${If} $3 == 0
    StrCpy $PriceListSize "under 1 KB"
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVEPRICELIST" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${UnSecPriceList}
  ${EndIf}
FunctionEnd
