// The resident part's entry from the rest of the program, reached by a far call with DS:SI the
// request and CX its bytes (pc::ResidentRequestBytes at most). The resident part is a program of
// its own segment: it runs with DS = ES = SS = CS and its own stack, so that nothing of the rest,
// the caller's stack included, is used while it runs. It copies the request to the top of its
// stack, calls kv_resident_main with the copy (in EAX and on the stack, so that either calling
// convention finds it), copies it back and returns with the caller's segments and stack.
        .code16

// At offset 0 of the resident part: where its stack lies, for the DOSBox bench's scan of its
// high-water marks, as the .EXE header says where the rest's lie.
        .section .resident_header, "a"
        .word   resident_stack_bottom, kv_entry_stack_top, run_stack_top
        .word   painted                     // its byte 0: no run yet, nothing painted

        .text
        .globl  kv_resident_trampoline
kv_resident_trampoline:
        movw    %ss, %cs:caller_stack_segment
        movl    %esp, %cs:caller_stack_pointer
        movw    %ds, %cs:caller_data_segment
        movw    %si, %cs:caller_request
        movw    %cx, %cs:caller_bytes
        movw    %cs, %ax
        movw    %ax, %cs:kv_data_segment    // where the handler entries find their data
        movw    %ax, %ss                    // the next instruction runs before any interrupt
        movl    $run_stack_top, %esp
        movw    %ax, %es
        cld
        cmpb    $0, %cs:painted             // the stack painted with AAh at the first run,
        jne     1f                          // as start-up paints the rest's
        movb    $1, %cs:painted
        movw    %cx, %dx
        movb    $0xAA, %al
        movw    $resident_stack_bottom, %di
        movw    $run_stack_top - resident_stack_bottom, %cx
        rep stosb
        movw    %dx, %cx
        movw    %cs, %ax
1:      movw    %sp, %di
        rep movsb
        movw    %ax, %ds
        movzwl  %sp, %eax
        pushl   %eax
        calll   kv_resident_main
        movw    %cs:caller_data_segment, %es
        movw    %cs:caller_request, %di
        movw    $run_stack_top, %si
        movw    %cs:caller_bytes, %cx
        cld
        rep movsb
        movw    %cs:caller_stack_segment, %ss
        movl    %cs:caller_stack_pointer, %esp
        movw    %es, %ax
        movw    %ax, %ds
        lretw

caller_stack_segment:   .word 0
caller_stack_pointer:   .long 0
caller_data_segment:    .word 0
caller_request:         .word 0
caller_bytes:           .word 0
painted:                .byte 0

        .set    ResidentRequestBytes, 448   // pc::ResidentRequestBytes

// One stack, below the request, for the run and for the handler entries, which move to it when
// the child's calls reach the output hook: while the child runs the run waits in DOS's execution
// call with only its share at the top in use, the hook's frames below that; while the swap runs
// no hook does, and the run may go deeper. Each part is the deepest use that the DOSBox bench
// measures plus the margin that it checks (tests/dosbox/stack_margin.cpp), to 16 bytes: every
// byte here is kept while the scanner runs.
        .bss
        .balign 16
resident_stack_bottom:
// The hook's: 232 bytes measured, drawing a megabyte of scanner output, + 512.
        .skip   752
        .globl  kv_entry_stack_top
kv_entry_stack_top:
// The run's share while the child runs: its deepest use, 200 bytes measured (the swap's), + 120
// for what a PC's DOS pushes before it moves to its own stack.
        .skip   320
run_stack_top:
        .skip   ResidentRequestBytes
