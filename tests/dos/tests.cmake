# The DOS build's tests beside the black-box suite, included by
# tests/CMakeLists.txt: under DOSBox and DOSBox-X.
npm_tools_needed(emulators)
add_test(NAME dos.mz_header
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/release/dos_mz_header.sh
                 ${OBJTWEAK_EXECUTABLE})
add_test(NAME dos.runner_fails_loudly
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dos/dos_runner_test.sh
                 ${OBJTWEAK_EXECUTABLE})
add_test(NAME dos.batch_file
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dos/dos_batch.sh
                 ${helpers}/PATCHALL.BAT ${OBJTWEAK_EXECUTABLE})
# DOSBox-X's shell has FOR, so the batch file runs there as written.
find_program(OBJTWEAK_NODE node REQUIRED)
add_test(NAME dos.batch_file_dosbox_x
         COMMAND ${OBJTWEAK_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/dos/dos_batch_x.mjs
                 ${helpers}/PATCHALL.BAT ${OBJTWEAK_EXECUTABLE}
                 ${native_command})
# DOSBox-X crashing in a session, through a stand-in.
add_test(NAME dos.runner_retry
         COMMAND ${OBJTWEAK_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/retry_test.mjs dos
                 ${helpers}/PATCHALL.BAT ${OBJTWEAK_EXECUTABLE}
                 ${native_command})
