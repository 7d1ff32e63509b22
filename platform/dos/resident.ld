/* The resident part of a program, linked on its own into one relocatable section (see
 * CMakeLists.txt): code, constants, data and BSS together, since the part runs with
 * CS = DS = SS, its header first (resident.S). Its globals are set by their initialisers alone:
 * no constructor runs there.
 */
SECTIONS
{
  .resident 0 : {
    KEEP(*(.resident_header))
    *(.text .text.*)
    *(.rodata .rodata.*)
    *(.data .data.*)
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(16);
  }
  .resident_constructors : { *(.init_array .init_array.* .ctors .ctors.*) }
  /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) }
  ASSERT(SIZEOF(.resident_constructors) == 0,
         "a global of the resident part needs a constructor, which would never run")
}
