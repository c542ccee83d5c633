# The python the build runs its generators with (the Unicode tables, the test fonts), and
# the fonts that one generator script builds.
include_guard(GLOBAL)

# Debian's python3 carries python3-fonttools; a python of one's own may not.
find_program(LETTRINO_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(LETTRINO_PYTHON python3 REQUIRED)

# A font built by a generator script: FONT from SCRIPT [ARGS...] FONT, as the target TARGET.
# The scripts share the modules of tests/support.
function(lettrino_generated_font target font script)
    get_filename_component(folder ${font} DIRECTORY)
    add_custom_command(
        OUTPUT ${font}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${LETTRINO_PYTHON} ${script} ${ARGN} ${font}
        DEPENDS ${script} ${PROJECT_SOURCE_DIR}/tests/support/testfontparts.py
            ${PROJECT_SOURCE_DIR}/tests/support/make_test_fonts.py
        COMMENT "Building ${font}")
    add_custom_target(${target} ALL DEPENDS ${font})
endfunction()
