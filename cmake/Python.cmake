# The build's and the tests' scripts run under TESSAREL_PYTHON. The window tests import
# Debian's python3-xlib and python3-pyatspi, which only the system's interpreter has, and
# another python3 may stand before it on PATH: the first python3 that imports them wins,
# else any python3 (enough for the build's own scripts).
function(tessarel_python_has_system_modules result candidate)
    execute_process(COMMAND ${candidate} -c "import Xlib"
                    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

find_program(TESSAREL_PYTHON NAMES python3 NAMES_PER_DIR
             VALIDATOR tessarel_python_has_system_modules)
if(NOT TESSAREL_PYTHON)
    unset(TESSAREL_PYTHON CACHE)
    find_program(TESSAREL_PYTHON NAMES python3 REQUIRED)
endif()
