# Cross-building for another Linux architecture with Debian's cross compilers
# and its multiarch libraries (dpkg --add-architecture): the "arm64" and
# "armhf" presets, for the Raspberry Pi. DEBTCLOCK_TRIPLE and
# CMAKE_SYSTEM_PROCESSOR come from the preset.
set(CMAKE_SYSTEM_NAME Linux)
set(triple ${DEBTCLOCK_TRIPLE})
set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)
# Multiarch keeps the other architecture's libraries beside the machine's own,
# under /usr/lib/<triple>, and its headers under /usr/include/<triple>; the
# architecture-independent headers are shared.
set(CMAKE_LIBRARY_ARCHITECTURE ${triple})
# Debian's pkg-config for the architecture reads its multiarch folder alone.
set(PKG_CONFIG_EXECUTABLE /usr/bin/${triple}-pkg-config)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# The tests and the generators run what this tree builds under qemu-user,
# which finds the architecture's loader and libraries where multiarch put them.
set(CMAKE_CROSSCOMPILING_EMULATOR ${DEBTCLOCK_QEMU})
