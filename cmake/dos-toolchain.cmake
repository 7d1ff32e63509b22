# The MS-DOS toolchain: the system g++ generating 16-bit real-mode code for a 386, freestanding.
# For size: no frame pointer, and a stack kept to 4-byte alignment (nothing here needs more),
# which spares every call its alignment padding.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_CXX_FLAGS_INIT
    "-m16 -march=i386 -Os -ffreestanding -fno-exceptions -fno-rtti -fno-pic -fno-asynchronous-unwind-tables -fno-threadsafe-statics -fno-stack-protector -mgeneral-regs-only -fomit-frame-pointer -mpreferred-stack-boundary=2")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-nostdlib -static -no-pie")
