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
set(CPACK_PACKAGE_EXECUTABLES lettrino Lettrino)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The description Add/Remove Programs shows beside the name and version.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS
    "WriteRegStr SHCTX 'Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Lettrino' 'Comments' '查看字体'")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
