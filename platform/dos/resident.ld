/* The resident part of a program, linked on its own into a relocatable of two sections (see
 * CMakeLists.txt): code, constants and data, its header first (resident.S), then its BSS, which
 * dos.ld places right after them in the same segment, since the part runs with CS = DS = SS.
 * The BSS is not in the file: start-up clears it. Its globals are set by their initialisers or
 * that clearing alone: no constructor runs there.
 */
SECTIONS
{
  .resident 0 : {
    KEEP(*(.resident_header))
    *(.text .text.*)
    *(.rodata .rodata.*)
    *(.data .data.*)
    . = ALIGN(16);
  }
  .resident_bss (NOLOAD) : {
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(16);
  }
  .resident_constructors : { *(.init_array .init_array.* .ctors .ctors.*) }
  /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) }
  ASSERT(SIZEOF(.resident_constructors) == 0,
         "a global of the resident part needs a constructor, which would never run")
}
