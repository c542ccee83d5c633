# Every library exports only its own folder of src/. Clients include a subsystem's headers
# as "charmap/pagemodel.h", and that resolves only in a target that links the library owning
# charmap/: each library has an include root of its own in the build tree that holds nothing
# but a link to its folder (or to some of its headers), so the sources stay where they are.
#
#   lettrino_export_headers(TARGET [HEADERS header...])
#
# Called in the CMakeLists.txt of the library's folder; a folder inside another one keeps its
# path ("charmap/unicode/namesearch.h"). HEADERS exports only those headers of the folder,
# for a library that shares its folder with another one (lettrino_base).
include_guard(GLOBAL)

function(lettrino_export_headers target)
    cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
    file(RELATIVE_PATH folder ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src
        ${CMAKE_CURRENT_SOURCE_DIR})
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    set(link ${root}/${folder})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(ARG_HEADERS)
        # A link to the whole folder from an earlier configure must go first: the header
        # links below would otherwise be written into the source folder itself.
        if(IS_SYMLINK ${link})
            file(REMOVE ${link})
        endif()
        file(MAKE_DIRECTORY ${link})
        foreach(header IN LISTS ARG_HEADERS)
            file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${link}/${header} SYMBOLIC)
        endforeach()
    else()
        if(IS_DIRECTORY ${link} AND NOT IS_SYMLINK ${link})
            file(REMOVE_RECURSE ${link})
        endif()
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${link} SYMBOLIC)
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
