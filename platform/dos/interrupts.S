// The software interrupt call, the far call and the entries of interrupt handlers written in C++.
//
// kv_interrupt(vector, Regs*), C linkage, called with calll and its arguments on the stack (as
// seam.cpp declares it, whatever convention the compiler uses elsewhere): loads every register of
// the set, raises the interrupt as INT does (flags, then a far call through the vector with
// interrupts off), and stores every register and the flags back. pc::Regs: ax 0, bx 2, cx 4,
// dx 6, si 8, di 10, bp 12, ds 14, es 16, flags 18.
//
// kv_far_call(entry, Regs*), the same for a routine that ends with RETF (a driver's entry such
// as XMS's): `entry` is the far address as it lies in memory, offset in the low word.
//
// Handler entry n is 8 bytes at kv_entry_stubs + 8n: a near call of the common code, then a far
// jump through its chain address (kv_entry_chains + 4n, in the code segment, where a jump can
// reach it with every register restored). The common code
//   - sends a call that arrives while the entry's handler runs (its own DOS calls) straight on;
//   - moves to a stack of the program's own, the entry stack (dos.ld places it below the
//     program's stack; its top is kv_entry_stack_top), when the caller's SS is another one (a
//     child program);
//   - builds a Regs of the caller's registers and flags there and calls kv_run_handler(n, regs)
//     with interrupts enabled;
//   - handled: the Regs go back to the caller, flags into its IRET frame, and IRET;
//     passed on: every register as at entry and a near return into the stub's far jump.
        .code16
        .text

// The C++ caller's registers kept (store_register_set_and_return puts them back), and the
// address of its register set, the second argument, into BX and onto the stack.
        .macro  save_registers_and_take_set
        pushl   %ebp
        movl    %esp, %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movl    12(%ebp), %ebx          // Regs*
        pushw   %bx
        .endm

// Loads the register set that BX points at, DS last, since BX addresses the set until then.
        .macro  load_register_set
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
        .endm

// After the call: every register and the flags into the set, whose address lies on the stack
// above the target's far address; then back to the C++ caller with DS = ES = SS again.
        .macro  store_register_set_and_return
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
        .endm

        .globl  kv_interrupt
kv_interrupt:
        save_registers_and_take_set
        movzbl  8(%ebp), %eax
        shll    $2, %eax
        xorw    %cx, %cx
        movw    %cx, %fs
        pushw   %fs:2(%eax)             // the vector: segment, then offset
        pushw   %fs:(%eax)
        load_register_set
        pushfw
        cli
        lcallw  *%ss:2(%esp)            // the handler's IRET pops the flags pushed above
        store_register_set_and_return

        .globl  kv_far_call
kv_far_call:
        save_registers_and_take_set
        pushw   10(%ebp)                // the entry: segment, then offset
        pushw   8(%ebp)
        load_register_set
        lcallw  *%ss:(%esp)
        store_register_set_and_return

        .globl  kv_entry_stubs
        .balign 8
kv_entry_stubs:
        .irp    n, 0, 1, 2, 3
        callw   entry_common
        ljmpw   *%cs:kv_entry_chains + 4 * \n
        .balign 8
        .endr

        .globl  kv_entry_chains
kv_entry_chains:
        .long   0, 0, 0, 0

// The data segment, set by start-up: the entries are entered with any DS.
        .globl  kv_data_segment
kv_data_segment:
        .word   0

// The caller's registers as entry_common pushed them, taken back from its stack.
        .macro  restore_caller_registers
        popw    %es
        popw    %ds
        popw    %bp
        popw    %di
        popw    %si
        popw    %dx
        popw    %cx
        popw    %bx
        popw    %ax
        .endm

// The caller's registers on its own stack, from SP up: es 0, ds 2, bp 4, di 6, si 8, dx 10,
// cx 12, bx 14, ax 16, the stub's return 18, the IRET frame ip 20, cs 22, flags 24.
        .set    CallerFlags, 24
entry_common:
        pushw   %ax
        pushw   %bx
        pushw   %cx
        pushw   %dx
        pushw   %si
        pushw   %di
        pushw   %bp
        pushw   %ds
        pushw   %es
        movw    %cs:kv_data_segment, %ax
        movw    %ax, %ds
        movw    %sp, %bp
        movw    18(%bp), %bx            // which stub called: (return - stubs - 3) / 8
        subw    $kv_entry_stubs, %bx
        shrw    $3, %bx
        cmpb    $0, kv_entry_busy(%bx)
        jne     .Lpass_on_at_once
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
        movw    %cx, %es
        pushw   %es:CallerFlags(%bp)    // the Regs, from flags down to ax
        pushw   %es:0(%bp)
        pushw   %es:2(%bp)
        pushw   %es:4(%bp)
        pushw   %es:6(%bp)
        pushw   %es:8(%bp)
        pushw   %es:10(%bp)
        pushw   %es:12(%bp)
        pushw   %es:14(%bp)
        pushw   %es:16(%bp)
        movw    %ds, %ax
        movw    %ax, %es
        cld
        sti                             // a handler runs with interrupts on, as DOS's own does
        movl    %esp, %eax
        pushl   %eax
        movzwl  %bx, %ebx
        pushl   %ebx
        calll   kv_run_handler          // (entry, Regs*), arguments on the stack
        addl    $8, %esp
        movw    20(%esp), %bx
        movb    $0, kv_entry_busy(%bx)
        movw    22(%esp), %bp           // the caller's SP
        movw    26(%esp), %es           // ... and SS
        testb   %al, %al
        jz      .Lpassed_on

        popw    %es:16(%bp)             // handled: the Regs into the caller's frame
        popw    %es:14(%bp)
        popw    %es:12(%bp)
        popw    %es:10(%bp)
        popw    %es:8(%bp)
        popw    %es:6(%bp)
        popw    %es:4(%bp)
        popw    %es:2(%bp)
        popw    %es:0(%bp)
        popw    %es:CallerFlags(%bp)
        addl    $2, %esp
        popl    %edx
        popw    %cx
        movw    %cx, %ss
        movl    %edx, %esp
        restore_caller_registers
        addw    $2, %sp                 // the stub's return; IRET takes the flags from the frame
        iret

.Lpassed_on:
        addl    $22, %esp
        popl    %edx
        popw    %cx
        movw    %cx, %ss
        movl    %edx, %esp
.Lpass_on_at_once:
        restore_caller_registers
        retw                            // into the stub's far jump
