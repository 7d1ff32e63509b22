// kv_far_call(entry, Regs*), C linkage, called with calll and its arguments in EAX and EDX (as
// far_call.cpp declares it): kv_interrupt's work (interrupts.S) for a routine that ends with
// RETF, a driver's entry such as XMS's. `entry` is the far address as it lies in memory, offset
// in the low word. Apart from interrupts.S so that only a program that makes far calls has it.
        .code16
        .text

#include "platform/dos/register_set.inc"

        .globl  kv_far_call
kv_far_call:
        save_registers_and_take_set
        pushl   %eax                    // the entry: offset below segment, as a far jump reads it
        callw   kv_load_register_set
        lcallw  *%ss:(%esp)
        jmp     kv_store_register_set_and_return
