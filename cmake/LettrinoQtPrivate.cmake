# Qt's private Gui headers, which two workarounds of Qt 6.4's font system use (the sample's
# fallback faces, the printer's font cache). They change with every Qt release; without
# them the program behaves the same, only slower with many fonts.
#
#   lettrino_qt_gui_private_header(VAR HEADER)
#
# Sets VAR to the folder holding private/HEADER, or to VAR-NOTFOUND.
include_guard(GLOBAL)

function(lettrino_qt_gui_private_header var header)
    set(dirs "")
    if(TARGET Qt6::GuiPrivate)
        get_target_property(dirs Qt6::GuiPrivate INTERFACE_INCLUDE_DIRECTORIES)
    endif()
    find_path(found private/${header} PATHS ${dirs} NO_DEFAULT_PATH NO_CACHE)
    set(${var} ${found} PARENT_SCOPE)
endfunction()
