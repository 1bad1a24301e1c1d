; The per-user installer of the clock: no administrator rights, everything
; under the user's own folders. makensis is given VERSION, PUBLISHER,
; PROGRAMS (the folder of debtclock.exe and debtclock.com), DOCUMENTS (of
; README.txt and LICENSE.txt), ICON, PICTURE (the last page's) and OUTFILE.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh

!define NAME "Debt Clock"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\DebtClock"
; Held by every running clock, debtclock.exe or .com, from its start to its
; end: while it is, their files cannot be replaced or removed.
!define RUNNING_MUTEX "Local\DebtClock.Running"

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${NAME} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${NAME} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright 2026 The Debt Clock authors, MIT licence"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The clock's picture at its own pixels, never blurred by a stretch.
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURE}"
!define MUI_WELCOMEFINISHPAGE_BITMAP_STRETCH NoStretchNoCropNoAlign
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${PICTURE}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP_STRETCH NoStretchNoCropNoAlign
; As the Start-menu entry starts it, so that the first figures saved are
; where the entry finds them.
!define MUI_FINISHPAGE_RUN "$INSTDIR\debtclock.exe"
!define MUI_FINISHPAGE_RUN_PARAMETERS "--user-data"
!define MUI_FINISHPAGE_RUN_TEXT "Start the clock"
; The pages' own captions are a blank, which Windows would show after the
; window's title: each page sets the title alone.
!macro TITLED_PAGE PAGE
  !define MUI_PAGE_CUSTOMFUNCTION_SHOW setTitle
  !insertmacro MUI_PAGE_${PAGE}
!macroend
!macro TITLED_UNPAGE PAGE
  !define MUI_PAGE_CUSTOMFUNCTION_SHOW un.setTitle
  !insertmacro MUI_UNPAGE_${PAGE}
!macroend
!define MUI_PAGE_CUSTOMFUNCTION_SHOW setTitle
!insertmacro MUI_PAGE_LICENSE "${DOCUMENTS}\LICENSE.txt"
!insertmacro TITLED_PAGE COMPONENTS
!insertmacro TITLED_PAGE DIRECTORY
!insertmacro TITLED_PAGE INSTFILES
!insertmacro TITLED_PAGE FINISH
!insertmacro TITLED_UNPAGE CONFIRM
!insertmacro TITLED_UNPAGE INSTFILES
!insertmacro TITLED_UNPAGE FINISH
!insertmacro MUI_LANGUAGE "English"

!macro TITLE_FUNCTION UN CAPTION
  Function ${UN}setTitle
    SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:$(${CAPTION})"
  FunctionEnd
!macroend
!insertmacro TITLE_FUNCTION "" ^SetupCaption
!insertmacro TITLE_FUNCTION "un." ^UninstallCaption

; Waits until no clock is running: asks the user to close it, or, silent,
; gives it 10 s to end. Stops the install or uninstall (status 2, with
; nothing changed) when it does not end.
!macro NO_CLOCK_RUNNING_FUNCTION UN
  Function ${UN}noClockRunning
    StrCpy $1 0
    running:
      System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r0'
      IntPtrCmp $0 0 ended
      System::Call 'kernel32::CloseHandle(p r0)'
      IfSilent 0 ask
        IntCmp $1 100 stop
        IntOp $1 $1 + 1
        Sleep 100
        Goto running
      ask:
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
          "${NAME} is running. Close it (Q, or its window's close button), then choose Retry." \
          /SD IDCANCEL IDRETRY running
      stop:
        Abort "${NAME} is running: close it, then try again."
    ended:
  FunctionEnd
!macroend
!insertmacro NO_CLOCK_RUNNING_FUNCTION ""
!insertmacro NO_CLOCK_RUNNING_FUNCTION "un."

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

; A file that cannot be written stops the install: never half the new
; programs beside half the old.
AllowSkipFiles off

Section "The clock" SectionClock
  SectionIn RO
  Call noClockRunning
  SetOutPath "$INSTDIR"
  File "${PROGRAMS}\debtclock.exe"
  File "${PROGRAMS}\debtclock.com"
  File "${DOCUMENTS}\README.txt"
  File "${DOCUMENTS}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\debtclock.exe" "--user-data" \
    "$INSTDIR\debtclock.exe" 0 SW_SHOWNORMAL "" "The U.S. national debt, growing in real time"

  ; What Windows' list of apps shows.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\debtclock.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section /o "A shortcut on the desktop" SectionDesktop
  CreateShortCut "$DESKTOP\${NAME}.lnk" "$INSTDIR\debtclock.exe" "--user-data" \
    "$INSTDIR\debtclock.exe" 0
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionClock} "The clock and its Start-menu entry."
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionDesktop} "Start the clock from the desktop too."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; Everything but the user's data folder, made by the clock and its own.
; The programs go first: one that cannot be removed stops the uninstall
; before the entries that lead to it.
Section "Uninstall"
  Call un.noClockRunning
  ClearErrors
  Delete "$INSTDIR\debtclock.exe"
  Delete "$INSTDIR\debtclock.com"
  IfErrors 0 +2
    Abort "The programs in $INSTDIR cannot be removed: close what uses them, then try again."
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$DESKTOP\${NAME}.lnk"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
