# The address settings are compiled in as texts of the program, which are GBK: only printable
# ASCII reads the same in GBK as in the build's encoding. Anything else stops the configuration.
foreach(lumivex_setting IN ITEMS LUMIVEX_LIVE_PAGE_ADDRESS LUMIVEX_HOME_PAGE_ADDRESS
                                 LUMIVEX_CONTACT_MAIL_ADDRESS)
  if(NOT "${${lumivex_setting}}" MATCHES "^[ -~]*$")
    message(FATAL_ERROR "${lumivex_setting} may hold only printable ASCII characters (0x20 to "
                        "0x7E), as the program shows it as a GBK text.")
  endif()
endforeach()
