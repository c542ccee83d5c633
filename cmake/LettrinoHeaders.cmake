# Every library exports only its own folder of src/. Clients include a subsystem's headers
# as "charmap/pagemodel.h", and that resolves only in a target that links the library owning
# charmap/: each library has an include root of its own in the build tree that holds nothing
# but a link to its folder (or to some of its headers), so the sources stay where they are.
#
#   lettrino_export_headers(TARGET)
#
# Called in the CMakeLists.txt of the library's folder, after its sources are all added; a
# folder inside another one keeps its path ("charmap/unicode/namesearch.h"). The headers
# exported are those among the target's sources, so that libraries sharing a folder (a
# core and the widgets on top of it) each export only their own.
include_guard(GLOBAL)

function(lettrino_export_headers target)
    file(RELATIVE_PATH folder ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src
        ${CMAKE_CURRENT_SOURCE_DIR})
    set(headers "")
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
        if(source MATCHES "\\.h$" AND NOT IS_ABSOLUTE "${source}")
            list(APPEND headers ${source})
        endif()
    endforeach()
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    set(link ${root}/${folder})
    # A link to the whole folder from an earlier configure must go first: the header links
    # below would otherwise be written into the source folder itself.
    if(IS_SYMLINK ${link})
        file(REMOVE ${link})
    endif()
    file(MAKE_DIRECTORY ${link})
    foreach(header IN LISTS headers)
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${link}/${header} SYMBOLIC)
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
