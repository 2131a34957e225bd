# SPDX-License-Identifier: MIT
# Run by CPack on the staged files before it packages them: removes the .comment
# section (the compilers' version strings) from the program, which Debian's own
# packaging tools remove too. CPack then moves the debugging symbols into
# quillmap-dbgsym and strips the program.
find_program(objcopy NAMES objcopy REQUIRED)
file(GLOB_RECURSE staged_files "${CPACK_TEMPORARY_DIRECTORY}/*")
set(programs ${staged_files})
list(FILTER programs INCLUDE REGEX "/bin/quillmap$")
if(NOT programs)
  message(FATAL_ERROR "no staged bin/quillmap under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND ${objcopy} --remove-section=.comment ${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
