# The MS-DOS toolchain: the system g++ generating 16-bit real-mode code for a 386, freestanding,
# built for size. Each flag beyond the target's own:
#   -Oz                     smallest code, where -Os still trades bytes for speed
#   -flto                   the whole program optimised as one at the link: functions inlined
#                           or dropped across files, constants propagated into their callers
#   -mregparm=3 -mrtd       up to three arguments in EAX, EDX, ECX and the callee popping the
#                           rest: every call saves its pushes and the stack adjustment after
#                           it. The few functions that the assembly calls or is called as say
#                           their convention again by an attribute (platform/dos/seam.cpp)
#   -fno-jump-tables        a switch as compares: its table of 4-byte addresses costs more
#                           than the compares at the sizes of switch here
#   -fomit-frame-pointer    no EBP frame in every function
#   -mpreferred-stack-boundary=2  the stack kept to 4-byte alignment (nothing here needs more),
#                           which spares every call its alignment padding
#   -finline-limit=6        only the smallest functions inlined where they are not the only
#                           call: -Oz still copies functions of a few dozen instructions into
#                           every caller, and a 16-bit near call costs less than GCC reckons
#   -malign-data=abi        objects aligned as their type needs, not every one of 32 bytes or
#                           more to 32 (a cache line this CPU does not have): the gaps between
#                           them cost file and memory
# The flags are set anew at every configure, so that a build folder made before a change of them
# takes the change.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_CXX_FLAGS
    "-m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-pic -fno-asynchronous-unwind-tables -fno-threadsafe-statics -fno-stack-protector -mgeneral-regs-only -Oz -flto -mregparm=3 -mrtd -fno-jump-tables -fomit-frame-pointer -mpreferred-stack-boundary=2 -malign-data=abi -finline-limit=6"
    CACHE STRING "The MS-DOS build's compiler flags (cmake/dos-toolchain.cmake)" FORCE)
set(CMAKE_EXE_LINKER_FLAGS "-nostdlib -static -no-pie"
    CACHE STRING "The MS-DOS build's linker flags (cmake/dos-toolchain.cmake)" FORCE)
