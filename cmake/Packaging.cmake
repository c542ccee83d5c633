# CPack: a Debian package of the installed tree (cpack -G DEB in the build tree).
#
# The package's library dependencies are read from the binary by dpkg-shlibdeps. What the
# binary cannot show is named here: Qt's platform plugins (the program cannot open a window
# without them) and Qt's translations (the standard buttons and dialogs in Chinese) as
# dependencies, and a font with Chinese characters for the captions as a recommendation
# (apt installs it by default; any other CJK font does as well).

set(LETTRINO_PACKAGE_MAINTAINER "Lettrino developers <lettrino@users.noreply.github.com>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_PACKAGE_NAME lettrino)
set(CPACK_PACKAGE_VENDOR "Lettrino developers")
set(CPACK_PACKAGE_CONTACT "${LETTRINO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/lettrino/lettrino")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian shows the long description as written, so its lines are kept short here.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Lettrino lists the fonts installed for the screen and shows the characters of"
    "the chosen font as a character map: 256 code points a page in a 16 x 16 grid"
    "under hexadecimal headings, with page and plane steps over the whole of"
    "Unicode. Bold, italic, underline, strike-through and a point size apply to the"
    "grid and to a sample sentence."
    ""
    "For any number of selected fonts it prints font sample sheets with the"
    "printable ASCII characters of each font. The user interface is in Simplified"
    "Chinese.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackaging.cmake)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # libcups2 is loaded at run time (src/printing/cupslibrary.cpp), so dpkg-shlibdeps misses it.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcups2, qt6-qpa-plugins, qt6-translations-l10n")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
    set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

include(CPack)
