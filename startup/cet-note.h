/* The note that tells the linker this object is built for Intel's
   control-flow enforcement: indirect branches land on ENDBR64 (IBT) and
   returns match their calls (shadow stack, SHSTK). The program carries the
   property only when every object linked into it does. */
	.section .note.gnu.property, "a"
	.p2align 3
	.long 4            /* name size: "GNU" and its end */
	.long 16           /* size of the property array */
	.long 5            /* NT_GNU_PROPERTY_TYPE_0 */
	.asciz "GNU"
	.long 0xc0000002   /* GNU_PROPERTY_X86_FEATURE_1_AND */
	.long 4
	.long 3            /* IBT and SHSTK */
	.p2align 3
	.section .note.GNU-stack, "", @progbits
