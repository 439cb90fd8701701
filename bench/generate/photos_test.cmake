# The generated cards' pictures are in the form the card window writes: every byte of the
# picture file widened to two (a JPEG's FF D8 becomes FB F8 A8 03, a PNG's 89 50 becomes
# 30 20 50 00). -D FILE=<generated main file>
find_program(SQLITE3 sqlite3 REQUIRED)
execute_process(
  COMMAND "${SQLITE3}" "${FILE}"
          "SELECT count(*), sum(length(photo) % 2 = 0 AND hex(substr(photo, 1, 4)) IN ('FBF8A803', '30205000')) FROM Cards WHERE length(photo) > 0"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sqlite3: ${err}")
endif()
string(REPLACE "|" ";" counts "${out}")
list(GET counts 0 photos)
list(GET counts 1 widened)
if(photos EQUAL 0 OR NOT photos EQUAL widened)
  message(FATAL_ERROR "${widened} of ${photos} card pictures in the stored form")
endif()
