// The software interrupt call and the entries of interrupt handlers written in C++.
//
// kv_interrupt(vector, Regs*), C linkage, called with calll and its arguments in EAX and EDX (as
// seam.cpp declares it): loads every register of the set, raises the interrupt as INT does
// (flags, then a far call through the vector with interrupts off), and stores every register and
// the flags back. pc::Regs: ax 0, bx 2, cx 4, dx 6, si 8, di 10, bp 12, ds 14, es 16, flags 18.
// The far call of far_call.S shares its loading and storing of the set (register_set.inc).
//
// Handler entry n is 8 bytes at kv_entry_stubs + 8n: a near call of the common code, then a far
// jump through its chain address (kv_entry_chains + 4n, in the code segment, where a jump can
// reach it with every register restored). Only the entries from KV_FIRST_HANDLER_ENTRY on,
// KV_HANDLER_ENTRIES of them, are here: all unless the build names fewer, as a resident part
// that binds one does; the two tables' symbols still count from entry 0. The common code
//   - sends a call that arrives while the entry's handler runs (its own DOS calls) straight on;
//   - moves to a stack of the program's own, the entry stack (dos.ld places it below the
//     program's stack; its top is kv_entry_stack_top), when the caller's SS is another one (a
//     child program);
//   - builds a Regs of the caller's registers and flags there and calls kv_run_handler(n, regs)
//     (EAX, EDX) with interrupts enabled;
//   - handled: the Regs go back to the caller, flags into its IRET frame, and IRET;
//     passed on: every register as at entry and a near return into the stub's far jump.
// Every entry of pc::HandlerEntryCount unless the build names fewer.
#ifndef KV_FIRST_HANDLER_ENTRY
#define KV_FIRST_HANDLER_ENTRY 0
#define KV_HANDLER_ENTRIES 4
#endif
        .set    EntryStubBytes, 8
        .set    ChainBytes, 4

        .code16
        .text

#include "platform/dos/register_set.inc"

// Loads the register set that BX points at, DS last, since BX addresses the set until then.
        .globl  kv_load_register_set
kv_load_register_set:
        movw    0(%bx), %ax
        movw    4(%bx), %cx
        movw    6(%bx), %dx
        movw    8(%bx), %si
        movw    10(%bx), %di
        movw    12(%bx), %bp
        movw    16(%bx), %es
        pushw   14(%bx)
        movw    2(%bx), %bx
        popw    %ds
        retw

        .globl  kv_interrupt
kv_interrupt:
        save_registers_and_take_set
        movzbl  %al, %eax
        shll    $2, %eax
        xorw    %cx, %cx
        movw    %cx, %fs
        pushw   %fs:2(%eax)             // the vector: segment, then offset
        pushw   %fs:(%eax)
        callw   kv_load_register_set
        pushfw
        cli
        lcallw  *%ss:2(%esp)            // the handler's IRET pops the flags pushed above

// After the call: every register and the flags into the set, whose address lies on the stack
// above the target's far address; then back to the C++ caller with DS = ES = SS again.
        .globl  kv_store_register_set_and_return
kv_store_register_set_and_return:
        pushfw
        cld
        pushw   %ds
        pushw   %bx
        movw    %ss, %bx
        movw    %bx, %ds
        movzwl  %sp, %esp
        movw    10(%esp), %bx           // Regs*: above bx, ds, flags and the target
        popw    2(%bx)
        popw    14(%bx)
        popw    18(%bx)
        movw    %ax, 0(%bx)
        movw    %cx, 4(%bx)
        movw    %dx, 6(%bx)
        movw    %si, 8(%bx)
        movw    %di, 10(%bx)
        movw    %bp, 12(%bx)
        movw    %es, 16(%bx)
        movw    %ds, %ax
        movw    %ax, %es
        addl    $6, %esp
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl

        .globl  kv_entry_chains
        .set    kv_entry_chains, . - ChainBytes * KV_FIRST_HANDLER_ENTRY
        .fill   KV_HANDLER_ENTRIES, ChainBytes, 0

        .globl  kv_entry_stubs
        .set    kv_entry_stubs, . - EntryStubBytes * KV_FIRST_HANDLER_ENTRY
        .set    n, KV_FIRST_HANDLER_ENTRY
        .rept   KV_HANDLER_ENTRIES
        callw   entry_common
        ljmpw   *%cs:kv_entry_chains + ChainBytes * n
        .set    n, n + 1
        .endr
        .if     . - kv_entry_stubs - EntryStubBytes * n
        .error  "a handler entry stub is not EntryStubBytes long"
        .endif

// The data segment, set by start-up: the entries are entered with any DS.
        .globl  kv_data_segment
kv_data_segment:
        .word   0

// The caller's registers as entry_common pushed them, taken back from its stack.
        .macro  restore_caller_registers
        popw    %ax
        popw    %bx
        popw    %cx
        popw    %dx
        popw    %si
        popw    %di
        popw    %bp
        popw    %ds
        popw    %es
        .endm

// The caller's registers on its own stack, from SP up, in the order of a Regs: ax 0, bx 2, cx 4,
// dx 6, si 8, di 10, bp 12, ds 14, es 16; then the stub's return 18, the IRET frame ip 20, cs 22,
// flags 24. So the Regs that the handler gets is a block copy of them with the flags after.
        .set    RegisterWords, 9
        .set    StubReturn, 18
        .set    CallerFlags, 24
entry_common:
        pushw   %es
        pushw   %ds
        pushw   %bp
        pushw   %di
        pushw   %si
        pushw   %dx
        pushw   %cx
        pushw   %bx
        pushw   %ax
        movw    %cs:kv_data_segment, %ax
        movw    %ax, %ds
        movw    %sp, %bp
        movw    StubReturn(%bp), %bx    // which stub called: (return - stubs - 3) / 8
        subw    $kv_entry_stubs, %bx
        shrw    $3, %bx
        cmpb    $1, kv_entry_busy(%bx)
        je      .Lpass_on                // ZF set: passed on
        movb    $1, kv_entry_busy(%bx)

        movw    %ss, %cx
        movl    %esp, %edx
        cmpw    %ax, %cx
        je      1f
        movw    %ax, %ss                // the next instruction runs before any interrupt
        movl    $kv_entry_stack_top, %esp
1:      pushw   %cx                     // the caller's stack
        pushl   %edx
        pushw   %bx
        subw    $20, %sp                // the Regs: the caller's registers, then its flags
        movw    %ax, %es
        movw    %sp, %di
        movw    %cx, %ds
        movw    %bp, %si
        movw    $RegisterWords, %cx
        cld
        rep movsw
        movw    %ds:CallerFlags(%bp), %ax
        stosw
        movw    %es, %ax
        movw    %ax, %ds
        sti                             // a handler runs with interrupts on, as DOS's own does
        movzwl  %sp, %edx
        movzwl  %bx, %eax
        calll   kv_run_handler          // (entry, Regs*); it keeps EBX, the entry
        movb    $0, kv_entry_busy(%bx)
        movw    22(%esp), %bp           // the caller's SP
        movw    26(%esp), %es           // ... and SS
        testb   %al, %al
        jz      1f
        movw    %sp, %si                // handled: the Regs into the caller's frame
        movw    %bp, %di
        movw    $RegisterWords, %cx
        rep movsw
        movw    (%si), %si
        movw    %si, %es:CallerFlags(%bp)
1:      addl    $22, %esp
        popl    %edx
        popw    %cx
        movw    %cx, %ss
        movl    %edx, %esp
        testb   %al, %al                // ZF set: passed on
.Lpass_on:
        restore_caller_registers        // (neither the moves nor the pops touch the flags)
        je      1f
        addw    $2, %sp                 // handled: past the stub's return; IRET takes the flags
        iret                            // from the frame
1:      retw                            // passed on: into the stub's far jump
