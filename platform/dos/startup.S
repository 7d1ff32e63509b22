// Start-up of the small-model .EXE (see dos.ld): code in CS, data, BSS, stack and heap in one
// data segment with DS = ES = SS. DOS enters with DS = ES = the PSP and SS:SP from the header.
//
// The program's memory block is then sized so that it ends where the heap ends: the heap's end
// is the end of the block, which is what the launcher's arithmetic takes it to be, and the rest
// of memory stays free for the programs the shell runs.
        .code16
        .section .startup, "ax"
        .globl  _start
_start:
        // The program is 386 code (g++ -m16): first, in 8086 instructions, make sure the CPU is
        // a 386 or later. Bits 12-15 of FLAGS always read as set on an 8086 or 80186 and always
        // as clear on a 286 in real mode; a 386 lets a program set and clear them.
        pushfw
        popw    %bx                     // FLAGS as they came, put back after the test
        movw    %bx, %ax
        andw    $0x0FFF, %ax
        pushw   %ax
        popfw
        pushfw
        popw    %ax
        andw    $0xF000, %ax
        cmpw    $0xF000, %ax
        je      .Lnot386                // they stayed set: an 8086 or 80186
        movw    %bx, %ax
        orw     $0xF000, %ax
        pushw   %ax
        popfw
        pushfw
        popw    %ax
        pushw   %bx
        popfw
        testw   $0xF000, %ax
        jnz     .Lis386                 // they could be set: a 386 or later
.Lnot386:
        pushw   %cs                     // nothing else is touched: one line, and exit code 1
        popw    %ds
        movw    $.Lneeds386, %dx
        movb    $0x09, %ah
        int     $0x21
        movw    $0x4C01, %ax
        int     $0x21
.Lneeds386:
        .ascii  "Kelvorin needs a 386 or later.\r\n$"
.Lis386:
        // DOS loaded the rest of the program just after what the file holds of the resident
        // part, whose BSS belongs between them: the rest moves up by kv_resident_gap paragraphs,
        // a paragraph at a time from the top down, and start-up goes on in the moved copy. SS:SP
        // already lies where the data goes (dos.ld), above all that moves.
        movw    $kv_resident_gap, %bx
        testw   %bx, %bx
        jz      .Lin_place
        movw    %ds, %bp                // the PSP
        movw    %cs, %ax
        addw    $kv_moved_paragraphs, %ax
        movw    $kv_moved_paragraphs, %dx
        cld
1:      decw    %ax
        movw    %ax, %ds
        movw    %ax, %cx
        addw    %bx, %cx
        movw    %cx, %es
        xorw    %si, %si
        xorw    %di, %di
        movw    $8, %cx
        rep movsw
        decw    %dx
        jnz     1b
        movw    %cs, %ax
        addw    %bx, %ax
        pushw   %ax
        pushw   $.Lmoved
        lretw
.Lmoved:
        movw    %bp, %ax                // the resident part's BSS, where the rest lay, cleared
        addw    $0x10, %ax              // the load segment, the paragraph after the PSP
        movw    %ax, %es
        movw    $kv_resident_bss, %di
        movw    $kv_resident_bss_bytes, %cx
        xorb    %al, %al
        rep stosb
        movw    %bp, %ds
.Lin_place:
        movw    %ds, %dx                // the PSP
        movw    %ss, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %cs:kv_data_segment
        movzwl  %sp, %esp               // 32-bit addressing of the stack: high word zero
        cld

        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb
        // The two stacks, which begin where the BSS ends (DI), painted with AAh up to the top:
        // what a run leaves of the paint shows how deep each went (the DOSBox bench reads it
        // after the run). Nothing lives on the stack yet.
        movw    $__stack_top, %cx
        subw    %di, %cx
        movb    $0xAA, %al
        rep stosb
        movw    %dx, kv_psp_segment

        // Paragraphs from the PSP to the heap's end at the top of the data segment; DOS says how
        // many it has when that is too much.
        movw    %ds, %bx
        addw    $0x0FFF, %bx            // 65520 bytes: the last paragraph
        subw    %dx, %bx
        movw    %dx, %es
        movb    $0x4A, %ah
        int     $0x21
        jnc     1f
        movw    %dx, %es
        movb    $0x4A, %ah
        int     $0x21
1:      addw    %dx, %bx                // the block's end, as a segment
        movw    %ds, %ax
        subw    %ax, %bx
        shlw    $4, %bx                 // ... as an offset in the data segment
        movw    %bx, kv_heap_end
        movw    %ds, %ax
        movw    %ax, %es

        movl    $__init_array_start, %esi
2:      cmpl    $__init_array_end, %esi
        jae     3f
        calll   *(%esi)
        addl    $4, %esi
        jmp     2b
3:      calll   main
        movb    $0x4C, %ah
        int     $0x21

