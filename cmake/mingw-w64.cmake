# Cross build for 64-bit Windows with mingw-w64:
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The executables are static (no mingw DLLs to ship beside them). With wine
# installed, ctest runs them under wine, in a wine prefix inside the build
# folder, quietly and without a display.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KF_MINGW_PREFIX x86_64-w64-mingw32)
# The posix-threads flavour of the compiler has std::thread and std::mutex
# in every release; the win32 flavour only from GCC 13 on.
find_program(KF_MINGW_CXX NAMES ${KF_MINGW_PREFIX}-g++-posix ${KF_MINGW_PREFIX}-g++ REQUIRED)
# GoogleTest's project also enables C.
find_program(KF_MINGW_CC NAMES ${KF_MINGW_PREFIX}-gcc-posix ${KF_MINGW_PREFIX}-gcc REQUIRED)
set(CMAKE_CXX_COMPILER ${KF_MINGW_CXX})
set(CMAKE_C_COMPILER ${KF_MINGW_CC})
find_program(KF_MINGW_WINDRES NAMES ${KF_MINGW_PREFIX}-windres)
if(KF_MINGW_WINDRES)
  set(CMAKE_RC_COMPILER ${KF_MINGW_WINDRES})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${KF_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(KF_WINE NAMES wine wine64)
if(KF_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      env WINEDEBUG=-all WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix WINEDLLOVERRIDES=mscoree,mshtml=
      ${KF_WINE})
endif()
