# Common warning flags for every target of the project.
add_library(sonark_warnings INTERFACE)
target_compile_options(sonark_warnings INTERFACE -Wall -Wextra -pedantic)
if(SONARK_WERROR)
  target_compile_options(sonark_warnings INTERFACE -Werror)
endif()
