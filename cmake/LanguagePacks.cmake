# Language packs: Sonarklink_<lang>.qm built from an id-based .ts with
# lrelease, looked up by string id. Built packs go into the read-only data
# folder of the build tree, laid out as installed (<prefix>/share/sonarklink),
# so that a program started from the build tree finds them beside itself.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

set(SONARK_SHARE_DIR ${CMAKE_BINARY_DIR}/share/sonarklink)

# sonark_add_language_pack(<target> <ts file> [DESTINATION <folder>] [NO_INSTALL]
#                          [PROGRAM_VERSION])
#   Builds <folder>/<name of the .ts>.qm (default folder: SONARK_SHARE_DIR)
#   as part of `all` under the custom target <target>, and installs it into
#   share/sonarklink unless NO_INSTALL is given (test packs).
#   PROGRAM_VERSION: the pack's FileVersion, ProductVersion, ProductName,
#   CompanyName and OriginalFileName are generated from the project (its
#   version and SONARK_COMPANY_NAME / SONARK_PRODUCT_NAME) instead of being
#   written in the .ts, so a version bump keeps a shipped pack usable. The
#   .ts then carries only its language's own texts (InternalName,
#   FileDescription, Comments, LegalCopyright) beside the string ids.
function(sonark_add_language_pack target ts)
  cmake_parse_arguments(PARSE_ARGV 2 arg "NO_INSTALL;PROGRAM_VERSION" "DESTINATION" "")
  if(NOT arg_DESTINATION)
    set(arg_DESTINATION ${SONARK_SHARE_DIR})
  endif()
  get_filename_component(ts ${ts} ABSOLUTE)
  get_filename_component(name ${ts} NAME_WE)
  if(NOT name MATCHES "^Sonarklink_.+")
    message(FATAL_ERROR "A language pack's file is named Sonarklink_<language>.ts, not ${name}")
  endif()
  set(qm ${arg_DESTINATION}/${name}.qm)
  set(sources ${ts})
  if(arg_PROGRAM_VERSION)
    set(version_ts ${CMAKE_CURRENT_BINARY_DIR}/langpacks/${name}.version.ts)
    _sonark_write_pack_version(${version_ts} ${name}.qm ${ts})
    list(APPEND sources ${version_ts})
  endif()
  add_custom_command(OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${arg_DESTINATION}
    COMMAND Qt6::lrelease -idbased -silent ${sources} -qm ${qm}
    DEPENDS ${sources} Qt6::lrelease
    COMMENT "Language pack ${name}.qm"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${qm})
  if(NOT arg_NO_INSTALL)
    install(FILES ${qm} DESTINATION share/sonarklink)
  endif()
endfunction()

# Writes the generated version messages of a pack (see PROGRAM_VERSION) as
# an id-based .ts that lrelease merges after the pack's own, so they win.
# It repeats the pack's language: lrelease keeps the last file's, and the
# program loads Qt's own translation for that language.
function(_sonark_write_pack_version file qm_name ts)
  file(STRINGS ${ts} ts_head REGEX "<TS [^>]*language=\"[^\"]*\"" LIMIT_COUNT 1)
  string(REGEX MATCH " language=\"[^\"]*\"" language "${ts_head}")
  set(version ${Sonarklink_VERSION_MAJOR}.${Sonarklink_VERSION_MINOR})
  foreach(part IN ITEMS PATCH TWEAK)
    if("${Sonarklink_VERSION_${part}}" STREQUAL "")
      string(APPEND version .0)
    else()
      string(APPEND version .${Sonarklink_VERSION_${part}})
    endif()
  endforeach()
  set(company "${SONARK_COMPANY_NAME}")
  set(product "${SONARK_PRODUCT_NAME}")
  set(text "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\"${language}>\n<context>\n    <name></name>\n")
  foreach(pair IN ITEMS "FileVersion=${version}" "ProductVersion=${version}" "ProductName=${product}"
                        "CompanyName=${company}" "OriginalFileName=${qm_name}")
    string(FIND "${pair}" "=" eq)
    string(SUBSTRING "${pair}" 0 ${eq} key)
    math(EXPR eq "${eq} + 1")
    string(SUBSTRING "${pair}" ${eq} -1 value)
    string(REPLACE "&" "&amp;" value "${value}")
    string(REPLACE "<" "&lt;" value "${value}")
    string(APPEND text "    <message id=\"VersionInfo.${key}\">\n        <source>${key}</source>\n"
                       "        <translation>${value}</translation>\n    </message>\n")
  endforeach()
  string(APPEND text "</context>\n</TS>\n")
  # Written only when it changes, so the pack is not rebuilt on every configure.
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
endfunction()
