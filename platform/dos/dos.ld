/* The small-model MS-DOS .EXE, written out whole by the linker, header included.
 *
 * First, just after the 32-byte header and so just after the PSP in memory, comes the resident
 * part when the program has one (kelvorin_dos_resident): code and data in one segment of its
 * own, what stays while a child runs. The code starts at offset 0 of its segment, on the
 * paragraph after it; the data starts at offset 0 of its own segment, on the paragraph after the
 * code. Read-only data, the constructor table and data are in the file; BSS, the two stacks and
 * the heap follow them in memory, the heap up to the top of the data segment (start-up sizes the
 * memory block to end there). The header asks for exactly the BSS and the stacks (minimum =
 * maximum allocation), so all other memory stays free for the programs the shell runs.
 */
OUTPUT_FORMAT(binary)
ENTRY(_start)

/* StackBytes and EntryStackBytes, the sizes of the two stacks, come from the link's --defsym
 * (kelvorin_dos_program in CMakeLists.txt). */
HeaderBytes = 32;

SECTIONS
{
  .header 0 : AT(0) {
    SHORT(0x5A4D)                               /* "MZ" */
    SHORT(FileBytes % 512)                      /* bytes in the last page */
    SHORT((FileBytes + 511) / 512)              /* pages */
    SHORT(0)                                    /* relocations */
    SHORT(HeaderBytes / 16)                     /* header paragraphs */
    SHORT(ExtraParagraphs)                      /* minimum allocation */
    SHORT(ExtraParagraphs)                      /* maximum allocation */
    SHORT(DataParagraph)                        /* SS, relative: where start-up moves it */
    SHORT(__stack_top)                          /* SP */
    SHORT(0)                                    /* checksum */
    SHORT(_start)                               /* IP */
    SHORT(LoadedResidentParagraphs)             /* CS, relative */
    SHORT(0x1C)                                 /* relocation table */
    SHORT(0)                                    /* overlay */
    /* Past the 28 bytes that DOS reads: where the two stacks begin, for the DOSBox bench's scan
     * of their high-water marks (start-up paints both). */
    SHORT(__entry_stack_bottom)
    SHORT(__stack_bottom)
    . = HeaderBytes;
  }

  /* The resident part: what the file holds of it, then its BSS, which it does not. DOS loads the
   * rest of the program just after the first; start-up moves it up by the second
   * (kv_resident_gap paragraphs) and clears the BSS. */
  .resident 0 : AT(HeaderBytes) {
    *(.resident)
  }
  LoadedResidentParagraphs = SIZEOF(.resident) / 16;
  .resident_bss SIZEOF(.resident) (NOLOAD) : {
    *(.resident_bss)
  }
  kv_resident_bss = SIZEOF(.resident);
  kv_resident_bss_bytes = SIZEOF(.resident_bss);
  kv_resident_gap = SIZEOF(.resident_bss) / 16;
  kv_resident_paragraphs = LoadedResidentParagraphs + kv_resident_gap;

  .text 0 : AT(HeaderBytes + LoadedResidentParagraphs * 16) {
    *(.startup)
    __startup_end = .;
    *(.text .text.*)
  }
  TextParagraphs = (SIZEOF(.text) + 15) / 16;
  DataParagraph = kv_resident_paragraphs + TextParagraphs;
  LoadedDataParagraph = LoadedResidentParagraphs + TextParagraphs;

  .data 0 : AT(HeaderBytes + LoadedDataParagraph * 16) {
    *(.rodata .rodata.*)
    *(.data.rel.ro .data.rel.ro.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
    *(.data .data.*)
    . = ALIGN(16);
  }
  FileBytes = HeaderBytes + LoadedDataParagraph * 16 + SIZEOF(.data);
  /* What start-up moves up: the code and the data that the file holds. */
  kv_moved_paragraphs = TextParagraphs + SIZEOF(.data) / 16;

  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(16);
    __bss_end = .;
  }
  /* The stack that the handler entries of interrupts.S move to when a child program's call
   * enters them, then the program's own stack, whose top is SS:SP at entry. */
  __entry_stack_bottom = .;
  . = . + EntryStackBytes;
  kv_entry_stack_top = .;
  __stack_bottom = .;
  . = . + StackBytes;
  __stack_top = .;
  __heap_start = .;
  ExtraParagraphs = kv_resident_gap + (__stack_top - SIZEOF(.data) + 15) / 16;

  /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.got*) *(.igot*) }

  ASSERT(SIZEOF(.text) <= 0x10000, "the code passes 64 KB")
  /* The move, a paragraph at a time from the top down, must not overwrite the start-up code
   * that runs it. (The stack is where the move puts the data already, above what it moves.) */
  ASSERT(kv_resident_gap == 0 || kv_resident_gap * 16 >= __startup_end,
         "start-up would move itself over the code that moves it")
  ASSERT(__stack_top <= 0xF000, "data, BSS and stacks leave less than 4 KB of heap")
}
