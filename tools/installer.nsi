; Caldrin Veda: per-user installer, no administrator rights needed.
;   makensis -DVERSION=<MAJOR.MINOR.PATCH> -DSTAGE=<folder with the portable files> -DOUTFILE=<setup.exe> installer.nsi
; (tools/make-dist passes the build's version: it is written in project(VERSION) alone.)
Unicode true
!include "LogicLib.nsh"
!ifndef VERSION
  !error "VERSION is not defined: pass -DVERSION=MAJOR.MINOR.PATCH (tools/make-dist does)"
!endif
!define PRODUCT "Caldrin Veda"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\CaldrinVeda"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "Software\CdlVeda" "InstallDir"
Icon "${STAGE}\..\clock.ico"
UninstallIcon "${STAGE}\..\clock.ico"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "LegalCopyright" "Copyright (C) the Caldrin Veda authors"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; A running clock holds its files: ask it to exit through its own menu command.
; A clock that does not answer (hung) is not waited for beyond the time limit.
!macro CloseRunningClock
  FindWindow $0 "DTClockClass"
  ${If} $0 <> 0
    SendMessage $0 0x0111 1003 0 /TIMEOUT=5000 ; WM_COMMAND, "Exit Caldrin Veda"
    Sleep 1000
  ${EndIf}
!macroend

Section "Install"
  SetShellVarContext current
  !insertmacro CloseRunningClock
  SetOutPath "$INSTDIR"
  File "${STAGE}\CaldrinVeda.exe"
  File "${STAGE}\DTFont1.fnt"
  File "${STAGE}\DTFont2.fnt"
  File "${STAGE}\DTFont1-LICENSE.txt"
  File "${STAGE}\DTFont2-LICENSE.txt"
  File "${STAGE}\README.txt"
  SetOutPath "$INSTDIR\male"
  File "${STAGE}\male\*.wav"
  SetOutPath "$INSTDIR\female"
  File "${STAGE}\female\*.wav"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\CaldrinVeda.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\Uninstall.exe"
  WriteRegStr HKCU "Software\CdlVeda" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\CaldrinVeda.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  !insertmacro CloseRunningClock
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  ; "Start with Windows" would otherwise point at a program that is gone.
  DeleteRegValue HKCU "Software\Microsoft\Windows\CurrentVersion\Run" "CDL Veda"
  ; ...and the kept settings must say so, or a reinstalled clock shows
  ; "Start with Windows" ticked with nothing behind it. Only settings that
  ; exist are changed.
  ClearErrors
  ReadRegDWORD $1 HKCU "Software\CdlVeda\Settings" "AutoRun"
  ${IfNot} ${Errors}
    WriteRegDWORD HKCU "Software\CdlVeda\Settings" "AutoRun" 0
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegValue HKCU "Software\CdlVeda" "InstallDir"
  ; The folder goes last, so its absence means the uninstall is complete.
  Delete "$INSTDIR\CaldrinVeda.exe"
  Delete "$INSTDIR\DTFont1.fnt"
  Delete "$INSTDIR\DTFont2.fnt"
  Delete "$INSTDIR\DTFont1-LICENSE.txt"
  Delete "$INSTDIR\DTFont2-LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\male\*.wav"
  Delete "$INSTDIR\female\*.wav"
  RMDir "$INSTDIR\male"
  RMDir "$INSTDIR\female"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  ; The settings are the user's: ask (a silent uninstall keeps them).
  MessageBox MB_YESNO|MB_ICONQUESTION "Remove your Caldrin Veda settings as well?" /SD IDNO IDNO keep
    DeleteRegKey HKCU "Software\CdlVeda"
  keep:
  DeleteRegKey /ifempty HKCU "Software\CdlVeda"
SectionEnd
