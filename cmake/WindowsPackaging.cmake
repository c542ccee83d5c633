# The Windows installer and a ZIP of the same tree (cpack in build/windows, or the target
# "package"): Lettrino-<version>-win64.exe and .zip. The installed tree is what the program
# needs and nothing else, laid out as Qt's deployment tool would: the program, the Qt
# libraries it links, the mingw-w64 runtime, the windows platform plugin, the
# windowsvista style, Qt's Chinese translation and a qt.conf that points Qt at them.

set(_qt_bin "${LETTRINO_QT_MINGW}/bin")
set(_qt_plugins "${LETTRINO_QT_MINGW}/plugins")
# The DLLs go in without their symbols (libstdc++ alone carries some 20 MB of them), as
# stripped copies made here; CPack strips only what the build made.
set(_deploy "${CMAKE_BINARY_DIR}/deploy")
function(lettrino_deploy_dll source destination)
    get_filename_component(_name "${source}" NAME)
    set(_copy "${_deploy}/${destination}/${_name}")
    if(NOT EXISTS "${_copy}" OR "${source}" IS_NEWER_THAN "${_copy}")
        file(MAKE_DIRECTORY "${_deploy}/${destination}")
        execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded -o "${_copy}" "${source}"
            RESULT_VARIABLE _result)
        if(NOT _result EQUAL 0)
            message(FATAL_ERROR "Could not strip ${source}")
        endif()
    endif()
    install(FILES "${_copy}" DESTINATION ${destination})
endfunction()
foreach(_module Core Gui Widgets PrintSupport)
    lettrino_deploy_dll("${_qt_bin}/Qt6${_module}.dll" .)
endforeach()
# The compiler's own runtime, from where the compiler finds it.
foreach(_runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_runtime}
        OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${_path}" OR NOT EXISTS "${_path}")
        find_file(_path_${_runtime} ${_runtime}
            PATHS /usr/x86_64-w64-mingw32/lib /usr/lib/gcc/x86_64-w64-mingw32/12-posix
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
        set(_path "${_path_${_runtime}}")
    endif()
    lettrino_deploy_dll("${_path}" .)
endforeach()
lettrino_deploy_dll("${_qt_plugins}/platforms/qwindows.dll" platforms)
lettrino_deploy_dll("${_qt_plugins}/styles/qwindowsvistastyle.dll" styles)
install(FILES "${LETTRINO_QT_MINGW}/translations/qtbase_zh_CN.qm" DESTINATION translations)
# Plugins beside the program, translations in their folder. Qt reads a qt.conf from the
# folder of the running program, so this one is written away from the programs built here:
# beside them it sent the test programs to a platforms folder that the build tree lacks,
# and each stopped at Qt's fatal message box.
file(WRITE "${_deploy}/qt.conf" "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
install(FILES "${_deploy}/qt.conf" DESTINATION .)

# CPack's NSIS template makes a 32-bit installer, which a 64-bit-only Wine does not run (it
# exits at once and installs nothing), and offers every language. The copy used here, found
# first through CMAKE_MODULE_PATH, targets amd64-unicode and speaks Simplified Chinese only.
# The target line goes after the first line, which begins with a byte-order mark.
set(_nsis_template_dir "${CMAKE_BINARY_DIR}/nsis-template")
file(READ "${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in" _template)
string(FIND "${_template}" "\n" _first_line_end)
math(EXPR _rest_start "${_first_line_end} + 1")
string(SUBSTRING "${_template}" 0 ${_rest_start} _first_line)
string(SUBSTRING "${_template}" ${_rest_start} -1 _rest)
string(REGEX REPLACE "  !insertmacro MUI_LANGUAGE \"English\"[^\n]*\n(  !insertmacro MUI_LANGUAGE \"[^\"]*\"\n)*"
    "  !insertmacro MUI_LANGUAGE \"SimpChinese\"\n" _rest "${_rest}")

# Each change below replaces a piece of the template that must be there as written, so that
# a CMake with another template stops here rather than building a different installer.
function(lettrino_nsis_replace old new)
    string(FIND "${_rest}" "${old}" _at)
    if(_at EQUAL -1)
        message(FATAL_ERROR "The NSIS template of this CMake lacks:\n${old}")
    endif()
    string(REPLACE "${old}" "${new}" _changed "${_rest}")
    set(_rest "${_changed}" PARENT_SCOPE)
endfunction()
# And the text from the line beginning with `first` up to the line `last`, `last` kept.
function(lettrino_nsis_replace_lines first last new)
    string(FIND "${_rest}" "${first}" _from)
    string(FIND "${_rest}" "${last}" _to)
    if(_from EQUAL -1 OR _to LESS_EQUAL _from)
        message(FATAL_ERROR "The NSIS template of this CMake lacks:\n${first}\n…\n${last}")
    endif()
    string(SUBSTRING "${_rest}" 0 ${_from} _before)
    string(SUBSTRING "${_rest}" ${_to} -1 _after)
    set(_rest "${_before}${new}${_after}" PARENT_SCOPE)
endfunction()

# Over an installed Lettrino the installer upgrades it in place, in its folder and Start-menu
# folder, with one uninstall entry: the template's English question instead uninstalled the
# old version at once, so that a wizard cancelled afterwards left nothing installed. Here the
# old files are only replaced when the files are installed; a cancel before that leaves the
# old version as it was. The folder is the one of the uninstaller the entry names.
set(_uninstall_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@")
lettrino_nsis_replace("  Var IS_DEFAULT_INSTALLDIR\n"
    "  Var IS_DEFAULT_INSTALLDIR\n  Var UPGRADE_DIR\n")
lettrino_nsis_replace_lines("  StrCmp \"@CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL@\"" "\ninst:\n" "\
  StrCpy $UPGRADE_DIR \"\"
  ReadRegStr $0 HKLM \"${_uninstall_key}\" \"UninstallString\"
  StrCmp $0 \"\" inst
  ReadRegStr $1 HKLM \"${_uninstall_key}\" \"DisplayVersion\"
  StrCpy $2 $0 1 0
  StrCmp $2 \"$\\\"\" 0 +2
  StrCpy $0 $0 \"\" 1
  StrCpy $2 $0 1 -1
  StrCmp $2 \"$\\\"\" 0 +2
  StrCpy $0 $0 -1
  StrLen $2 \"\\@CPACK_NSIS_UNINSTALL_NAME@.exe\"
  StrCpy $UPGRADE_DIR $0 -$2
  MessageBox MB_OKCANCEL|MB_ICONQUESTION \\
  \"@CPACK_NSIS_PACKAGE_NAME@ $1 已安装在“$UPGRADE_DIR”。$\\n$\\n要在原文件夹中升级到 @CPACK_PACKAGE_VERSION@ 吗？原有的文件将被替换。\" \\
  /SD IDOK IDOK inst
  Abort
")
lettrino_nsis_replace("  StrCmp \"@CPACK_NSIS_MODIFY_PATH@\" \"ON\" 0 noOptionsPage\n"
    "  StrCmp $UPGRADE_DIR \"\" +2\n    StrCpy $INSTDIR $UPGRADE_DIR\n\n  StrCmp \"@CPACK_NSIS_MODIFY_PATH@\" \"ON\" 0 noOptionsPage\n")
# An upgrade keeps the folders: their pages are not shown.
lettrino_nsis_replace("  !insertmacro MUI_PAGE_DIRECTORY\n"
    "  !define MUI_PAGE_CUSTOMFUNCTION_PRE SkipOnUpgrade\n  !insertmacro MUI_PAGE_DIRECTORY\n")
lettrino_nsis_replace("  !insertmacro MUI_PAGE_STARTMENU "
    "  !define MUI_PAGE_CUSTOMFUNCTION_PRE SkipOnUpgrade\n  !insertmacro MUI_PAGE_STARTMENU ")
lettrino_nsis_replace("Function InstallOptionsPage\n"
    "Function SkipOnUpgrade\n  StrCmp $UPGRADE_DIR \"\" +2\n    Abort\nFunctionEnd\n\nFunction InstallOptionsPage\n")

# The uninstaller leaves nothing of the program: the vendor's key once it is empty, and the
# folder that held the program's folder where it is left empty (a folder of its own, chosen
# in the wizard).
lettrino_nsis_replace("  RMDir \"$INSTDIR\"\n"
    "  RMDir \"$INSTDIR\"\n  GetFullPathName $0 \"$INSTDIR\\..\"\n  RMDir $0\n")
lettrino_nsis_replace(
    "  DeleteRegKey /ifempty SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\"\n"
    "  DeleteRegKey /ifempty SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\"\n  DeleteRegKey /ifempty SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@\"\n")

file(WRITE "${_nsis_template_dir}/NSIS.template.in" "${_first_line}Target amd64-unicode\n${_rest}")
list(PREPEND CMAKE_MODULE_PATH "${_nsis_template_dir}")

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Lettrino)
set(CPACK_PACKAGE_FILE_NAME "Lettrino-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Lettrino)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Lettrino)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Lettrino)
set(CPACK_NSIS_DISPLAY_NAME Lettrino)
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/data/icons/lettrino.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/data/icons/lettrino.ico")
set(CPACK_NSIS_INSTALLED_ICON_NAME lettrino.exe)
# The Start-menu shortcut, to the program where it is installed: beside its DLLs, not in the
# "bin" folder that CPack's own shortcuts assume.
set(CPACK_NSIS_CREATE_ICONS_EXTRA
    "  CreateShortCut '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\Lettrino.lnk' '$INSTDIR\\\\lettrino.exe'")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "  Delete '$SMPROGRAMS\\\\$MUI_TEMP\\\\Lettrino.lnk'")
# The program has no licence text of its own to show; CPack's page showed its English
# placeholder.
set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)
# The description Add/Remove Programs shows beside the name and version.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS
    "WriteRegStr SHCTX 'Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Lettrino' 'Comments' '查看字体'")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
