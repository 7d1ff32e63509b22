// The resident part's entry from the rest of the program, reached by a far call with DS:SI the
// request and CX its bytes (at most kv_resident_request's size). The resident part is a program
// of its own segment: it runs with DS = ES = SS = CS and its own stack, so that nothing of the
// rest, the caller's stack included, is used while it runs. It copies the request into its own
// memory, calls kv_resident_main with the copy (in EAX and on the stack, so that either calling
// convention finds it), copies it back and returns with the caller's segments and stack.
        .code16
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
        movl    $resident_stack_top, %esp
        movw    %ax, %es
        movw    $kv_resident_request, %di
        cld
        rep movsb
        movw    %ax, %ds
        movl    $kv_resident_request, %eax
        pushl   %eax
        calll   kv_resident_main
        movw    %cs:caller_data_segment, %es
        movw    %cs:caller_request, %di
        movw    $kv_resident_request, %si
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

        .bss
        .globl  kv_resident_request
        .balign 16
kv_resident_request:
        .skip   512                 // pc::ResidentRequestBytes
// The stack of the resident run: the swap, DOS's execution call, and the handler entries'
// frames for the program's own DOS calls, which stay on the stack they come on.
        .balign 16
        .skip   1024
resident_stack_top:
// The handler entries' stack, for the child's calls that reach the output hook: the hook's
// deepest use (308 bytes measured, drawing a megabyte) and the margin of the rest's own.
        .globl  kv_entry_stack_top
        .skip   1024
kv_entry_stack_top:
