# Cross-building the whole program for 64-bit Windows: mingw-w64 (mingw-w64.cmake) and a
# Qt built for it. The Qt is the one LETTRINO_QT_MINGW names (a variable or an environment
# variable: the prefix of any Qt 6 for MinGW), or else the archive LETTRINO_QT_MINGW_ARCHIVE
# unpacked once into the build tree. Qt's host tools (moc, rcc, uic) are the Linux ones of the
# same Qt version, found through QT_HOST_PATH.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

if(NOT LETTRINO_QT_MINGW AND DEFINED ENV{LETTRINO_QT_MINGW})
    set(LETTRINO_QT_MINGW "$ENV{LETTRINO_QT_MINGW}")
endif()
# try_compile projects read this file again without the cache; the compiler checks they
# make need no Qt.
if(NOT LETTRINO_QT_MINGW AND LETTRINO_QT_MINGW_ARCHIVE AND CMAKE_BINARY_DIR
   AND NOT CMAKE_BINARY_DIR MATCHES "/CMakeFiles/CMakeScratch/|/CMakeFiles/CMakeTmp")
    if(NOT EXISTS "${LETTRINO_QT_MINGW_ARCHIVE}")
        message(FATAL_ERROR "No Qt for Windows: ${LETTRINO_QT_MINGW_ARCHIVE} does not exist "
            "(set LETTRINO_QT_MINGW to the prefix of a Qt for MinGW)")
    endif()
    get_filename_component(_archive_name "${LETTRINO_QT_MINGW_ARCHIVE}" NAME)
    string(REGEX REPLACE "\\.tar\\..*$" "" _archive_name "${_archive_name}")
    set(_unpacked "${CMAKE_BINARY_DIR}/qt-cache/${_archive_name}")
    # The stamp holds the archive's time, so that a newer archive is unpacked again.
    file(TIMESTAMP "${LETTRINO_QT_MINGW_ARCHIVE}" _archive_time UTC)
    set(_stamp "${_unpacked}/.unpacked")
    set(_stamped "")
    if(EXISTS "${_stamp}")
        file(READ "${_stamp}" _stamped)
    endif()
    if(NOT _stamped STREQUAL _archive_time)
        message(STATUS "Unpacking ${LETTRINO_QT_MINGW_ARCHIVE} into ${_unpacked}")
        file(REMOVE_RECURSE "${_unpacked}")
        file(MAKE_DIRECTORY "${_unpacked}")
        execute_process(COMMAND tar xJf "${LETTRINO_QT_MINGW_ARCHIVE}" -C "${_unpacked}"
            RESULT_VARIABLE _tar_result)
        if(NOT _tar_result EQUAL 0)
            file(REMOVE_RECURSE "${_unpacked}")
            message(FATAL_ERROR "Could not unpack ${LETTRINO_QT_MINGW_ARCHIVE}")
        endif()
        file(WRITE "${_stamp}" "${_archive_time}")
    endif()
    # The archive holds no translations; Debian's of the same Qt version make Qt's own
    # buttons and dialogs speak Chinese.
    set(_qm /usr/share/qt6/translations/qtbase_zh_CN.qm)
    if(EXISTS "${_qm}" AND NOT EXISTS "${_unpacked}/translations/qtbase_zh_CN.qm")
        file(COPY "${_qm}" DESTINATION "${_unpacked}/translations")
    endif()
    set(LETTRINO_QT_MINGW "${_unpacked}")
endif()

if(LETTRINO_QT_MINGW)
    # The archive may hold the prefix itself or one folder with it.
    if(NOT EXISTS "${LETTRINO_QT_MINGW}/lib/cmake/Qt6")
        file(GLOB _inner LIST_DIRECTORIES true "${LETTRINO_QT_MINGW}/*/lib/cmake/Qt6")
        if(_inner)
            list(GET _inner 0 _inner)
            get_filename_component(_inner "${_inner}/../../.." ABSOLUTE)
            set(LETTRINO_QT_MINGW "${_inner}")
        endif()
    endif()
    set(LETTRINO_QT_MINGW "${LETTRINO_QT_MINGW}" CACHE PATH "Prefix of the Qt for MinGW" FORCE)
    list(APPEND CMAKE_FIND_ROOT_PATH "${LETTRINO_QT_MINGW}")
    list(APPEND CMAKE_PREFIX_PATH "${LETTRINO_QT_MINGW}")
endif()

if(NOT QT_HOST_PATH)
    set(QT_HOST_PATH /usr CACHE PATH "Prefix of Qt's host tools")
endif()
if(NOT QT_HOST_PATH_CMAKE_DIR)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH
        "CMake packages of Qt's host tools")
endif()
