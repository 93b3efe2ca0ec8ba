/* The openings of _init and _fini, the .init and .fini functions the loader
   calls through a pointer: each starts with ENDBR64. crtn.S closes them. */
#include "cet-note.h"

	.weak __gmon_start__

	.section .init, "ax", @progbits
	.p2align 2
	.globl _init
	.hidden _init
	.type _init, @function
_init:
	endbr64
	subq $8, %rsp
	movq __gmon_start__@GOTPCREL(%rip), %rax   /* profiling, when linked in */
	testq %rax, %rax
	je 1f
	call *%rax
1:

	.section .fini, "ax", @progbits
	.p2align 2
	.globl _fini
	.hidden _fini
	.type _fini, @function
_fini:
	endbr64
	subq $8, %rsp
