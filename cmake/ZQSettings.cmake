# Package key and scrambling tables. They are settings, not code: defined once here,
# turned into one generated header, never logged. A game made with another key can be
# played by setting ZQ_PACKAGE_KEY in the environment at run time.
# The defaults are chosen so that the derived package password is 64 printable ASCII
# characters, so that standard zip tools can make packages for this player.
set(ZQ_PACKAGE_KEY_DEFAULT
  "0FQisegQQSy1bhKW8wRbbb1WE7LPFWZ6lnhsiPQhTmGJDjO79FIaSaxtB7zRPltBlg1hkOEWTnSsdGSfgjcVTw=="
  CACHE STRING "Base64 package key (88 characters) from which the package password is derived")
set(ZQ_PASSWORD_TABLE_HEX "e43a55dabb66231b"
  CACHE STRING "8-byte table (hex) combined with the decoded package key")
set(ZQ_KEY_LIST_TABLE_HEX
  "62378c4cd07e05e0ca1e8543483180cf537fbbfb18a2d32dd48cccd92c9ebdcac7577ec08b0e561cc9f8d9bb86772850c4e40a3f174b2884742d1548bab15d0c"
  CACHE STRING "64-byte table (hex) used to scramble the key table file")

function(zq_hex_to_initializer hex expected_bytes out_var)
  string(LENGTH "${hex}" len)
  math(EXPR want "${expected_bytes} * 2")
  if(NOT len EQUAL want)
    message(FATAL_ERROR "expected ${expected_bytes} bytes of hex, got '${hex}'")
  endif()
  string(REGEX REPLACE "([0-9a-fA-F][0-9a-fA-F])" "0x\\1," list "${hex}")
  set(${out_var} "${list}" PARENT_SCOPE)
endfunction()

string(LENGTH "${ZQ_PACKAGE_KEY_DEFAULT}" _zq_key_len)
if(NOT _zq_key_len EQUAL 88)
  message(FATAL_ERROR "ZQ_PACKAGE_KEY_DEFAULT must be 88 characters")
endif()
zq_hex_to_initializer("${ZQ_PASSWORD_TABLE_HEX}" 8 ZQ_PASSWORD_TABLE_BYTES)
zq_hex_to_initializer("${ZQ_KEY_LIST_TABLE_HEX}" 64 ZQ_KEY_LIST_TABLE_BYTES)
set(ZQ_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/ZQPackageSecrets.h.in" "${ZQ_GENERATED_DIR}/ZQPackageSecrets.h" @ONLY)
