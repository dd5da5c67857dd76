# kf_c_string(VAR VALUE): VALUE as a C++ string literal, quotes and
# backslashes escaped, for the headers the build writes.
function(kf_c_string variable value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${variable} "\"${value}\"" PARENT_SCOPE)
endfunction()
