# Warnings for the project's own targets. CI turns them into errors with ZQ_WERROR.
function(zq_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wformat=2 -Wformat-security
    -Wnon-virtual-dtor -Wno-unused-parameter)
  if(ZQ_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
