# Runs the settings check (MODULE) in a cmake process of its own for each case: good values pass,
# and a value with any byte outside printable ASCII stops it with a message that names the setting.
set(settings LUMIVEX_LIVE_PAGE_ADDRESS LUMIVEX_HOME_PAGE_ADDRESS LUMIVEX_CONTACT_MAIL_ADDRESS)

function(run_check out_result out_error)
  execute_process(COMMAND ${CMAKE_COMMAND} ${ARGN} -P ${MODULE}
                  RESULT_VARIABLE result ERROR_VARIABLE error OUTPUT_QUIET)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_error} "${error}" PARENT_SCOPE)
endfunction()

# Good: the test build's addresses, every printable character, and an empty contact address.
run_check(result error "-DLUMIVEX_LIVE_PAGE_ADDRESS=http://127.0.0.1:47811/vetra.html"
          "-DLUMIVEX_HOME_PAGE_ADDRESS=https://x.example/live/?a=1&b=%20#~"
          "-DLUMIVEX_CONTACT_MAIL_ADDRESS=")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "good addresses refused: ${error}")
endif()
run_check(result error "-DLUMIVEX_CONTACT_MAIL_ADDRESS= !\"#$%'()*+,-./09:;<=>?@AZ[\\]^_`az{|}~")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "printable ASCII refused: ${error}")
endif()

string(ASCII 9 tab)
string(ASCII 127 delete)
string(ASCII 1 control)
string(ASCII 255 invalid)  # never a whole character in UTF-8
set(bad_values "jörg@lumivex.example" "a${tab}b" "a\nb" "a${delete}" "a${control}b" "a${invalid}b"
    "support@例子.example")
foreach(setting IN LISTS settings)
  foreach(value IN LISTS bad_values)
    run_check(result error "-D${setting}=${value}")
    if(result EQUAL 0)
      message(FATAL_ERROR "${setting}=\"${value}\" was accepted")
    endif()
    if(NOT error MATCHES "${setting} may hold only printable ASCII")
      message(FATAL_ERROR "${setting}=\"${value}\": unclear message: ${error}")
    endif()
  endforeach()
endforeach()
