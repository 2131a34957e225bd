# SPDX-License-Identifier: MIT
# Run by `cmake --install` before it puts a file in place (a whole install, not a
# component's or CPack's): strips the program by default, and writes down, in QUILLMAP_BINARY_DIR/install_directories.txt,
# each directory of the program's that is not there yet, so that the uninstall
# removes what the install made and nothing else. The install's manifest and this
# record keep the owner of the build tree, even under sudo, so a root install leaves
# no root-owned file among the user's. The record's first line names the DESTDIR of
# the install, which its manifest leaves out, for the uninstall to add back.
cmake_policy(VERSION 3.25)
if(CMAKE_INSTALL_COMPONENT)
  return()
endif()
# A whole install puts the program in place stripped, as the package does, with or
# without --strip; `cmake -DCMAKE_INSTALL_DO_STRIP=0 -P BUILD/cmake_install.cmake`
# keeps its symbols. (CPack installs by component, past this.)
if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)
  set(CMAKE_INSTALL_DO_STRIP 1)
endif()
set(record "${QUILLMAP_BINARY_DIR}/install_directories.txt")
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(created "")
if(EXISTS "${record}")
  file(STRINGS "${record}" created REGEX "^/")
endif()
foreach(directory IN LISTS QUILLMAP_INSTALL_DIRECTORIES)
  # Each missing directory from the prefix down, parents first.
  set(path "${root}")
  string(REPLACE "/" ";" parts "${directory}")
  foreach(part IN LISTS parts)
    set(path "${path}/${part}")
    if(NOT EXISTS "${path}" AND NOT path IN_LIST created)
      list(APPEND created "${path}")
    endif()
  endforeach()
endforeach()
list(JOIN created "\n" text)
file(WRITE "${record}" "# DESTDIR=$ENV{DESTDIR}\n${text}\n")
file(TOUCH "${QUILLMAP_BINARY_DIR}/install_manifest.txt")
find_program(chown chown)
if(chown)
  execute_process(COMMAND ${chown} --reference=${QUILLMAP_BINARY_DIR} ${record}
                          ${QUILLMAP_BINARY_DIR}/install_manifest.txt
                  RESULT_VARIABLE ignored ERROR_QUIET)
endif()
