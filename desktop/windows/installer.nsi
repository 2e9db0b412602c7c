; The Windows installer (NSIS), made by tools/build-windows.sh from the folder of the portable
; zip. It installs for the current user alone, without administrator rights, into
; %LOCALAPPDATA%\Programs\Kavorimentas, with an entry in the Start menu and one in the list of
; installed programs; the uninstaller removes exactly what was installed.
; Defined by the caller: VERSION, STAGE (the folder installed), FILES and REMOVALS (the lists of
; that folder's files, made by the build script), ICON, OUTFILE.

Target amd64-unicode  ; a 64-bit installer, like the game (and Wine without its 32-bit part runs it)
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"

Name "Kavorimentas ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Kavorimentas"
InstallDirRegKey HKCU "Software\Kavorimentas" "InstallDir"
BrandingText "Kavorimentas ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\kavorimentas.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kavorimentas"

Section "Kavorimentas"
  SetShellVarContext current
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Kavorimentas.lnk" "$INSTDIR\kavorimentas.exe" "" "$INSTDIR\kavorimentas.exe" 0
  WriteRegStr HKCU "Software\Kavorimentas" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Kavorimentas"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kavorimentas.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Kavorimentas developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only the installed files and folders go; a folder that holds anything else (a player's own
; file) stays with it.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Kavorimentas.lnk"
  !include "${REMOVALS}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Kavorimentas"
SectionEnd
