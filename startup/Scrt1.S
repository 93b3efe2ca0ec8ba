/* The entry point of a position-independent program, as the C library's
   own Scrt1.o has it, with the one thing the Debian 12 copy lacks: it is
   built for control-flow enforcement (ENDBR64 where the loader jumps in, and
   the note saying so). It hands argc, argv and the loader's clean-up to
   __libc_start_main, which runs main. */
#include "cet-note.h"

	.text
	.globl _start
	.type _start, @function
_start:
	.cfi_startproc
	.cfi_undefined rip
	endbr64
	xorl %ebp, %ebp              /* the outermost frame */
	movq %rdx, %r9               /* the loader's clean-up function */
	popq %rsi                    /* argc */
	movq %rsp, %rdx              /* argv */
	andq $-16, %rsp              /* the stack aligned for the call */
	pushq %rax
	pushq %rsp
	xorl %r8d, %r8d              /* no fini: the C library runs the fini arrays itself */
	xorl %ecx, %ecx              /* no init: likewise */
	movq main@GOTPCREL(%rip), %rdi
	call *__libc_start_main@GOTPCREL(%rip)
	hlt                          /* __libc_start_main never returns */
	.cfi_endproc
	.size _start, . - _start

/* The C library reads this to know the program uses today's stdio. */
	.section .rodata.cst4, "aM", @progbits, 4
	.globl _IO_stdin_used
	.type _IO_stdin_used, @object
	.p2align 2
_IO_stdin_used:
	.long 0x20001
	.size _IO_stdin_used, 4

	.data
	.globl __data_start
	.weak data_start
__data_start:
data_start:
	.long 0

/* The ABI tag: a GNU/Linux program for kernels from 3.2.0 on. */
	.section .note.ABI-tag, "a"
	.p2align 2
	.long 4
	.long 16
	.long 1
	.asciz "GNU"
	.long 0, 3, 2, 0
