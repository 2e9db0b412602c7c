; The Windows installer (NSIS), made by tools/build-windows.sh from the folder of the portable
; zip. It installs for the current user alone, without administrator rights, by default into
; %LOCALAPPDATA%\Programs\Kavorimentas, with an entry in the Start menu and one in the list of
; installed programs.
;
; It touches only its own files. It installs into a folder of its own: an empty or new one, or
; the folder of an earlier install, which it upgrades in place; any other folder is refused, and
; so is a second install beside one that is still there (the entries in the Start menu and the
; list of programs would then name only the second). Every file it installs is noted in
; installed-files.txt in that folder; an upgrade first removes the files of the earlier list,
; and the uninstaller removes exactly those of the list, then their folders where empty. A file
; the player put into the folder stays, with its folder.
; Defined by the caller: VERSION, FILES (the files and folders installed, as InstallFile and
; ListFolder lines, made by the build script), ICON, OUTFILE.

Target amd64-unicode  ; a 64-bit installer, like the game (and Wine without its 32-bit part runs it)
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"

Name "Kavorimentas ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Kavorimentas"
InstallDirRegKey HKCU "Software\Kavorimentas" "InstallDir"
BrandingText "Kavorimentas ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\kavorimentas.exe"
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipFolderChoiceOnUpgrade
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CheckFolderChosen
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kavorimentas"
!define LIST "installed-files.txt"

Var list         ; the list being written
Var refusal      ; why the folder cannot be installed into, or empty

; One installed file: noted first, so that the list names it even if writing it fails midway.
!macro InstallFile NAME SOURCE
  FileWrite $list "${NAME}$\r$\n"
  File "${SOURCE}"
!macroend
; One installed folder (its name ends with \), removed by the uninstaller when empty.
!macro ListFolder NAME
  FileWrite $list "${NAME}$\r$\n"
!macroend

; The folder of the install noted in the registry, if it is still there; else empty.
Function RegisteredFolder
  ReadRegStr $0 HKCU "Software\Kavorimentas" "InstallDir"
  ${If} $0 != ""
  ${AndIfNot} ${FileExists} "$0\${LIST}"
  ${AndIfNot} ${FileExists} "$0\uninstall.exe"
    StrCpy $0 ""
  ${EndIf}
  Push $0
FunctionEnd

; Whether two names are the same folder (case does not count on Windows).
!macro SameFolder UN
Function ${UN}SameFolder  ; A B -> 1 or 0
  Exch $1
  Exch
  Exch $0
  GetFullPathName $2 $0
  ${If} $2 != ""
    StrCpy $0 $2
  ${EndIf}
  GetFullPathName $2 $1
  ${If} $2 != ""
    StrCpy $1 $2
  ${EndIf}
  ${If} $0 == $1
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro SameFolder ""
!insertmacro SameFolder "un."

; Whether $INSTDIR holds anything.
Function FolderHoldsAnything  ; -> 1 or 0
  StrCpy $0 0
  FindFirst $1 $2 "$INSTDIR\*"
  ${DoWhile} $2 != ""
    ${If} $2 != "."
    ${AndIf} $2 != ".."
      StrCpy $0 1
      ${Break}
    ${EndIf}
    FindNext $1 $2
  ${Loop}
  FindClose $1
  Push $0
FunctionEnd

; Sets $refusal to why $INSTDIR is not this installer's to write into, or to nothing.
Function CheckFolder
  StrCpy $refusal ""
  Call RegisteredFolder
  Pop $3
  ${If} $3 != ""
    Push $3
    Push $INSTDIR
    Call SameFolder
    Pop $0
    ${If} $0 != 1
      StrCpy $refusal "Kavorimentas ist schon in $3 installiert. Ein Upgrade installiert in diesen Ordner; für einen anderen Ordner deinstallieren Sie es bitte zuerst."
    ${EndIf}
    Return
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\${LIST}"
    Return
  ${EndIf}
  Call FolderHoldsAnything
  Pop $0
  ${If} $0 == 1
    StrCpy $refusal "Der Ordner $INSTDIR ist nicht leer und keine frühere Installation von Kavorimentas. Kavorimentas braucht einen eigenen Ordner: wählen Sie bitte einen leeren oder neuen."
  ${EndIf}
FunctionEnd

; A silent install that is refused says why on its standard error, if it has one (as UTF-8),
; and ends with status 2.
Function RefuseSilently
  StrCpy $1 "setup: $refusal$\r$\n"
  System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w r1, i -1, p 0, i 0, p 0, p 0) i .r2'
  System::Alloc $2
  Pop $3
  System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w r1, i -1, p r3, i r2, p 0, p 0)'
  IntOp $2 $2 - 1
  System::Call 'kernel32::GetStdHandle(i -12) p .r0'
  System::Call 'kernel32::WriteFile(p r0, p r3, i r2, *i .r4, p 0)'
  System::Free $3
  SetErrorLevel 2
  Quit
FunctionEnd

Function .onInit
  ${If} ${Silent}
    Call CheckFolder
    ${If} $refusal != ""
      Call RefuseSilently
    ${EndIf}
  ${EndIf}
FunctionEnd

; An upgrade goes into the earlier install's folder: there is nothing to choose.
Function SkipFolderChoiceOnUpgrade
  Call RegisteredFolder
  Pop $0
  ${If} $0 != ""
    StrCpy $INSTDIR $0
    Abort
  ${EndIf}
FunctionEnd

Function CheckFolderChosen
  Call CheckFolder
  ${If} $refusal != ""
    MessageBox MB_OK|MB_ICONSTOP "$refusal"
    Abort
  ${EndIf}
FunctionEnd

; Removes what a list of installed files names in $INSTDIR: the files, then the folders that are
; empty. A line that could name anything outside the folder, or more than one file (a hand-edited
; list), is passed over.
!macro RemoveListed UN
Function ${UN}RemoveListed
  ClearErrors
  FileOpen $0 "$INSTDIR\${LIST}" r
  ${If} ${Errors}
    Return
  ${EndIf}
  ${Do}
    ClearErrors
    FileRead $0 $1
    ${If} ${Errors}
      ${Break}
    ${EndIf}
    ; Without its line end.
    ${Do}
      StrCpy $2 $1 1 -1
      ${If} $2 == "$\r"
      ${OrIf} $2 == "$\n"
        StrCpy $1 $1 -1
      ${Else}
        ${Break}
      ${EndIf}
    ${Loop}
    Push $1
    Call ${UN}IsPlainListedName
    Pop $2
    ${If} $2 != 1
      ${Continue}
    ${EndIf}
    StrCpy $2 $1 1 -1
    ${If} $2 == "\"
      RMDir "$INSTDIR\$1"
    ${Else}
      Delete "$INSTDIR\$1"
    ${EndIf}
  ${Loop}
  FileClose $0
  Delete "$INSTDIR\${LIST}"
FunctionEnd

; 1 for a name inside the folder (no drive, no leading \, no .., no wildcard, no stream).
Function ${UN}IsPlainListedName
  Exch $1
  Push $2
  Push $3
  Push $4
  StrCpy $3 1
  StrCpy $2 $1 1
  ${If} $1 == ""
  ${OrIf} $2 == "\"
  ${OrIf} $2 == "/"
    StrCpy $3 0
  ${EndIf}
  StrCpy $2 0
  ${Do}
    StrCpy $4 $1 1 $2
    ${If} $4 == ""
      ${Break}
    ${EndIf}
    ${If} $4 == ":"
    ${OrIf} $4 == "*"
    ${OrIf} $4 == "?"
    ${OrIf} $4 == "/"
      StrCpy $3 0
    ${EndIf}
    StrCpy $4 $1 2 $2
    ${If} $4 == ".."
      StrCpy $3 0
    ${EndIf}
    IntOp $2 $2 + 1
  ${Loop}
  StrCpy $1 $3
  Pop $4
  Pop $3
  Pop $2
  Exch $1
FunctionEnd
!macroend
!insertmacro RemoveListed ""
!insertmacro RemoveListed "un."

Section "Kavorimentas"
  SetShellVarContext current
  ; An upgrade: the earlier version's files go first, so that none it had and this one has not
  ; is left behind.
  Call RemoveListed
  CreateDirectory "$INSTDIR"
  ClearErrors
  FileOpen $list "$INSTDIR\${LIST}" w
  ${If} ${Errors}
    Abort "Kann $INSTDIR\${LIST} nicht schreiben."
  ${EndIf}
  !include "${FILES}"
  FileWrite $list "uninstall.exe$\r$\n"
  FileClose $list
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

; The listed files and folders go; a folder that holds anything else (a player's own file)
; stays with it. The Start-menu and registry entries go if they are this install's.
Section "Uninstall"
  SetShellVarContext current
  ReadRegStr $0 HKCU "Software\Kavorimentas" "InstallDir"
  Push $0
  Push $INSTDIR
  Call un.SameFolder
  Pop $5
  Call un.RemoveListed
  RMDir "$INSTDIR"
  ${If} $5 == 1
    Delete "$SMPROGRAMS\Kavorimentas.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey HKCU "Software\Kavorimentas"
  ${EndIf}
SectionEnd
