; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer: the program for this user or for all, a Start-menu entry, a start with
; Windows if wanted, and an uninstaller that takes it all away again.
; makensis -DVERSION=x.y.z -DROOT=<the sources> -DSOURCE=<the deployed folder> -DOUTFILE=<setup.exe> tavrin.nsi
; A 64-bit installer for the 64-bit program (it also runs where only 64-bit programs can).
Target amd64-unicode
!include "MUI2.nsh"

Name "Tavrin"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tavrin"
InstallDirRegKey HKLM "Software\Tavrin" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
BrandingText "Tavrin ${VERSION}"

!define MUI_ICON "${ROOT}/assets/tavrin.ico"
!define MUI_UNICON "${ROOT}/assets/tavrin.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tavrin.exe"
!insertmacro MUI_PAGE_LICENSE "${SOURCE}/LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrin"

Section "Tavrin" SectionProgram
    SectionIn RO
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File /r "${SOURCE}/*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    WriteRegStr HKLM "Software\Tavrin" "InstallDir" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tavrin"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tavrin.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Start menu" SectionStartMenu
    SetShellVarContext all
    CreateShortCut "$SMPROGRAMS\Tavrin.lnk" "$INSTDIR\tavrin.exe"
SectionEnd

; Off unless chosen: the program then waits in the notification area from the next sign-in.
Section /o "Start with Windows" SectionAutostart
    WriteRegStr HKCU "Software\Microsoft\Windows\CurrentVersion\Run" "Tavrin" '"$INSTDIR\tavrin.exe"'
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    ; A running Tavrin is asked to quit first, as a second start with --quit asks it.
    ExecWait '"$INSTDIR\tavrin.exe" --quit'
    Delete "$SMPROGRAMS\Tavrin.lnk"
    DeleteRegValue HKCU "Software\Microsoft\Windows\CurrentVersion\Run" "Tavrin"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "Software\Tavrin"
    RMDir /r "$INSTDIR"
SectionEnd
