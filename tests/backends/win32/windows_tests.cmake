# The Windows tests beyond kf_tests: helper programs and runs of the real
# binaries. Included by tests/CMakeLists.txt in its own scope, so that the
# helpers land beside kf_tests, where the tests look for them.

# A child program for the tests that start processes.
add_executable(kf_echo_args backends/win32/echo_args/echo_args.cpp)
target_include_directories(kf_echo_args PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(kf_echo_args PRIVATE ${KF_WARNINGS})
add_dependencies(kf_tests kf_echo_args)

# A program on the console terminal, for the tests that drive a console.
add_executable(kf_console_probe backends/win32/console_probe/console_probe.cpp)
target_link_libraries(kf_console_probe PRIVATE kf_platform)
target_compile_options(kf_console_probe PRIVATE ${KF_WARNINGS})

# A player at the console, reading it back: drives the real game from outside.
add_executable(kf_console_watch backends/win32/console_watch/console_watch.cpp)
target_link_libraries(kf_console_watch PRIVATE user32)
target_compile_options(kf_console_watch PRIVATE ${KF_WARNINGS})
add_dependencies(kf_tests kf_console_watch)

# The real game with redirected input and output.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME win32.smoke
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/smoke.py
                   $<TARGET_FILE:kingfisher> ${CMAKE_CROSSCOMPILING_EMULATOR})
  set_tests_properties(win32.smoke PROPERTIES TIMEOUT 120)
  # Under wine, consoles: one drawn into a terminal that tmux renders (the
  # probe program), one played and read back from outside (the watcher).
  set(kf_console_tests console_watch kf_console_watch)
  find_program(KF_TMUX tmux)
  if(KF_TMUX)
    list(APPEND kf_console_tests console_under_wine kf_console_probe)
  endif()
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    while(kf_console_tests)
      list(POP_FRONT kf_console_tests script helper)
      string(REPLACE "console_under_wine" "console" name ${script})
      add_test(NAME win32.${name}
               COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/${script}.py
                       $<TARGET_FILE:kingfisher> $<TARGET_FILE:${helper}>
                       ${CMAKE_CROSSCOMPILING_EMULATOR})
      set_tests_properties(win32.${name} PROPERTIES TIMEOUT 240)
    endwhile()
    # The watcher holds keys as keyboard input, which every program of the
    # wine prefix sees as held: nothing else runs meanwhile.
    set_tests_properties(win32.console_watch PROPERTIES RUN_SERIAL TRUE)
  endif()
endif()

# Wine's prefix tells the game of an English user interface (as LANG=C gives
# it): the runs above play the Chinese edition and say so. The game's help
# follows the interface language, and KINGFISHER_LANG over it.
foreach(test win32.smoke win32.console_watch win32.console)
  if(TEST ${test})
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT KINGFISHER_LANG=zh)
  endif()
endforeach()
if(CMAKE_CROSSCOMPILING_EMULATOR)
  add_test(NAME win32.interface_language
           COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:kingfisher> --help)
  set_tests_properties(win32.interface_language PROPERTIES
                       PASS_REGULAR_EXPRESSION "text console \\(Kingfisher Astray\\)")
  add_test(NAME win32.chosen_language
           COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:kingfisher> --help)
  set_tests_properties(win32.chosen_language PROPERTIES ENVIRONMENT KINGFISHER_LANG=zh
                       PASS_REGULAR_EXPRESSION "text console \\(翠鸟迷途记\\)")
endif()
