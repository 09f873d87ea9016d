# Writes OUTPUT, a header that defines TESSARY_COMMIT as the short commit of the git checkout
# at SOURCE_DIR, or defines nothing when the tree is not a checkout (an exported or unpacked
# tree) or GIT_EXECUTABLE is empty. Runs at every build; the file is rewritten only when its
# text changes, so a build at the same commit recompiles nothing.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... [-DGIT_EXECUTABLE=...] -P commit-header.cmake
set(commit "")
# Only the tree's own .git (a folder, or a file in a worktree): an exported tree unpacked
# inside some other checkout must not take that checkout's commit.
if(GIT_EXECUTABLE AND EXISTS "${SOURCE_DIR}/.git")
    execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --short HEAD
                    WORKING_DIRECTORY "${SOURCE_DIR}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE commit
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT status EQUAL 0 OR NOT commit MATCHES "^[0-9a-f]+$")
        set(commit "")
    endif()
endif()

set(text "// Written at build time by cmake/commit-header.cmake.\n#pragma once\n")
if(commit)
    string(APPEND text "#define TESSARY_COMMIT \"${commit}\"\n")
endif()
set(old "")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
    file(WRITE "${OUTPUT}" "${text}")
endif()
