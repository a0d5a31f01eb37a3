# Windows programs built here run their tests under Wine, in a prefix of the test
# run's own: the wine_prefix fixture makes it fresh once per run and removes it after.
# A program that crashes there ends without a crash dialog that would wait for a click.
# The prefix is made without a display; the desktop process that its making starts
# would stay for seconds and hand the next window programs no display either, so the
# Wine server is started afresh once it is made. Its services then start from a program
# whose output goes nowhere: they stay for the run, and would keep a test's output open.
find_program(TESSAREL_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CACHE REQUIRED)
find_program(TESSAREL_WINESERVER NAMES wineserver PATHS /usr/lib/wine NO_CACHE REQUIRED)
set(TESSAREL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(TESSAREL_WINE_RUN ${CMAKE_BINARY_DIR}/wine-run)
# add_test runs every Windows program target through it.
set(CMAKE_CROSSCOMPILING_EMULATOR ${TESSAREL_WINE_RUN})

set(crash_dialog "'HKCU\\Software\\Wine\\WineDbg' /v ShowCrashDialog /t REG_DWORD")
add_test(NAME wine_prefix_create
         COMMAND sh -c "rm -rf '${TESSAREL_WINE_PREFIX}' && mkdir '${TESSAREL_WINE_PREFIX}' &&
                         '${TESSAREL_WINE_RUN}' --start &&
                         '${TESSAREL_WINE_RUN}' wineboot --init </dev/null >/dev/null 2>&1 &&
                         '${TESSAREL_WINE_RUN}' reg add ${crash_dialog} /d 0 /f >/dev/null &&
                         '${TESSAREL_WINE_RUN}' --stop && '${TESSAREL_WINE_RUN}' --start &&
                         '${TESSAREL_WINE_RUN}' cmd /c exit </dev/null >/dev/null 2>&1")
set_tests_properties(wine_prefix_create PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 120)
add_test(NAME wine_prefix_remove
         COMMAND sh -c "'${TESSAREL_WINE_RUN}' --stop; rm -rf '${TESSAREL_WINE_PREFIX}'")
set_tests_properties(wine_prefix_remove PROPERTIES FIXTURES_CLEANUP wine_prefix TIMEOUT 60)

# Marks tests that run a Windows program.
function(tessarel_needs_wine)
    set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED wine_prefix)
endfunction()
