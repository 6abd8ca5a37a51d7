# Cross-builds the Windows program with Debian's mingw-w64 (the posix thread
# model, for std::thread and std::mutex): cmake -DCMAKE_TOOLCHAIN_FILE=...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUORVAL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUORVAL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVAL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORVAL_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${QUORVAL_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# One program that needs no DLL but Windows' own: the C++ runtime and the
# thread library linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
