# Makes a stored description from its template: each value written {@path} becomes the bytes
# of that file (relative to SOURCE_DIR) in hexadecimal. Run with cmake -P and the variables
# TEMPLATE, OUTPUT and SOURCE_DIR.
file(READ ${TEMPLATE} text)
string(REGEX MATCHALL "{@[^}]+}" references "${text}")
foreach(reference ${references})
  string(REGEX REPLACE "^{@(.+)}$" "\\1" path "${reference}")
  if(NOT EXISTS ${SOURCE_DIR}/${path})
    message(FATAL_ERROR "${TEMPLATE} names ${path}, which does not exist")
  endif()
  file(READ ${SOURCE_DIR}/${path} hex HEX)
  string(TOUPPER "${hex}" hex)
  string(REPLACE "${reference}" "{${hex}}" text "${text}")
endforeach()
file(WRITE ${OUTPUT}.tmp "${text}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
