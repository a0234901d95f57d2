# Language packs: Sonarklink_<lang>.qm built from an id-based .ts with
# lrelease, looked up by string id. Built packs go into the read-only data
# folder of the build tree, laid out as installed (<prefix>/share/sonarklink),
# so that a program started from the build tree finds them beside itself.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

set(SONARK_SHARE_DIR ${CMAKE_BINARY_DIR}/share/sonarklink)

# sonark_add_language_pack(<target> <ts file> [DESTINATION <folder>] [NO_INSTALL])
#   Builds <folder>/<name of the .ts>.qm (default folder: SONARK_SHARE_DIR)
#   as part of `all` under the custom target <target>, and installs it into
#   share/sonarklink unless NO_INSTALL is given (test packs).
function(sonark_add_language_pack target ts)
  cmake_parse_arguments(PARSE_ARGV 2 arg "NO_INSTALL" "DESTINATION" "")
  if(NOT arg_DESTINATION)
    set(arg_DESTINATION ${SONARK_SHARE_DIR})
  endif()
  get_filename_component(ts ${ts} ABSOLUTE)
  get_filename_component(name ${ts} NAME_WE)
  if(NOT name MATCHES "^Sonarklink_.+")
    message(FATAL_ERROR "A language pack's file is named Sonarklink_<language>.ts, not ${name}")
  endif()
  set(qm ${arg_DESTINATION}/${name}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${arg_DESTINATION}
    COMMAND Qt6::lrelease -idbased -silent ${ts} -qm ${qm}
    DEPENDS ${ts} Qt6::lrelease
    COMMENT "Language pack ${name}.qm"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${qm})
  if(NOT arg_NO_INSTALL)
    install(FILES ${qm} DESTINATION share/sonarklink)
  endif()
endfunction()
