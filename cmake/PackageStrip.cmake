# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staged package before it is
# packed: the program's .comment section (the compilers' version strings,
# which CPack's strip keeps) goes.
file(GLOB_RECURSE staged_games "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/games/baypark")
if(NOT staged_games)
  file(GLOB_RECURSE staged_games "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/games/baypark")
endif()
if(NOT staged_games)
  message(FATAL_ERROR "PackageStrip.cmake: no games/baypark under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program ${staged_games})
  execute_process(COMMAND objcopy --remove-section=.comment ${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
