# SPDX-License-Identifier: MIT
# Run by CPack on the staged files before it packages them: removes the .comment
# section (the compilers' version strings) from the program, which Debian's own
# packaging tools remove too. CPack then moves the debugging symbols into
# quillmap-dbgsym and strips the program.
find_program(objcopy NAMES objcopy REQUIRED)
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_DIRECTORY}/*/bin/quillmap"
     "${CPACK_TEMPORARY_DIRECTORY}/bin/quillmap")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${objcopy} --remove-section=.comment ${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
