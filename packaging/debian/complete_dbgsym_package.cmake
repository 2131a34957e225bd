# SPDX-License-Identifier: MIT
# Run by CPack after it has built the packages: completes the debugging-symbols package
# the way Debian's tools lay one out. CPack 3.25 lists the symbol file in md5sums by its
# absolute build path and leaves it executable; Debian's own package lists it relative
# to the root, mode 644, and points its documentation directory at the program's.
find_program(dpkg_deb NAMES dpkg-deb REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "-dbgsym_[^/]*\\.ddeb$")
    continue()
  endif()
  set(tree "${CPACK_TOPLEVEL_DIRECTORY}/dbgsym-tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND ${dpkg_deb} --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE symbol_files RELATIVE "${tree}" "${tree}/usr/lib/debug/*.debug")
  set(md5sums "")
  foreach(symbol_file IN LISTS symbol_files)
    file(CHMOD "${tree}/${symbol_file}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(MD5 "${tree}/${symbol_file}" digest)
    string(APPEND md5sums "${digest}  ${symbol_file}\n")
  endforeach()
  file(WRITE "${tree}/DEBIAN/md5sums" "${md5sums}")
  file(MAKE_DIRECTORY "${tree}/usr/share/doc")
  file(CREATE_LINK quillmap "${tree}/usr/share/doc/quillmap-dbgsym" SYMBOLIC)
  execute_process(COMMAND ${dpkg_deb} --root-owner-group --build ${tree} ${package}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
