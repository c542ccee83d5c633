# The Windows build's tests run under Wine: one private prefix and one private X display for
# the whole run, started by a fixture before the first test and stopped after the last.
set(LETTRINO_WINE_STATE ${PROJECT_BINARY_DIR}/wine)
set(LETTRINO_WINE_RUN ${CMAKE_COMMAND} -E env LETTRINO_QT_MINGW=${LETTRINO_QT_MINGW}
    bash ${CMAKE_CURRENT_LIST_DIR}/wine.sh run ${LETTRINO_WINE_STATE})

# The face that stands in for "Arial" in the prefix (make_wine_header_font.py says why).
set(LETTRINO_WINE_HEADER_FONT ${PROJECT_BINARY_DIR}/wine-fonts/LettrinoWineHeader.ttf)
lettrino_generated_font(lettrino_wine_header_font ${LETTRINO_WINE_HEADER_FONT}
    ${CMAKE_CURRENT_LIST_DIR}/make_wine_header_font.py)

add_test(NAME wine_start
    COMMAND ${CMAKE_COMMAND} -E env LETTRINO_WINE_HEADER_FONT=${LETTRINO_WINE_HEADER_FONT}
        bash ${CMAKE_CURRENT_LIST_DIR}/wine.sh start ${LETTRINO_WINE_STATE})
add_test(NAME wine_stop
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wine.sh stop ${LETTRINO_WINE_STATE})
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP lettrino_wine LABELS wine)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP lettrino_wine LABELS wine)
