# quiremont_install_step(<name> <VARIABLE>...)
#   Runs the script cmake/Install<name>.cmake while installing, in its place among the
#   install() rules, with each VARIABLE set as it is here at configure time (generator
#   expressions allowed). The script's opening lines name the variables it reads;
#   CMAKE_INSTALL_PREFIX and DESTDIR are those of the install being run.
#
# The values are written into a script of the build folder, which sets them and
# includes the step's own file; so the step stays a plain script, without escapes.

include_guard(GLOBAL)

function(quiremont_install_step name)
  set(script "${PROJECT_SOURCE_DIR}/cmake/Install${name}.cmake")
  if(NOT EXISTS "${script}")
    message(FATAL_ERROR "quiremont_install_step: there is no ${script}")
  endif()
  set(content "")
  foreach(variable IN LISTS ARGN)
    if(NOT DEFINED ${variable})
      message(FATAL_ERROR "quiremont_install_step(${name}): ${variable} is not set")
    endif()
    string(APPEND content "set(${variable} [==[${${variable}}]==])\n")
  endforeach()
  string(APPEND content "include([==[${script}]==])\n")
  set(caller "${PROJECT_BINARY_DIR}/install-steps/${name}.cmake")
  file(GENERATE OUTPUT "${caller}" CONTENT "${content}")
  install(SCRIPT "${caller}")
endfunction()
