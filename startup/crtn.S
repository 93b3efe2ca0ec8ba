/* The endings of _init and _fini, which crti.S opens. */
#include "cet-note.h"

	.section .init, "ax", @progbits
	addq $8, %rsp
	ret

	.section .fini, "ax", @progbits
	addq $8, %rsp
	ret
