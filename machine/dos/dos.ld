/* The DOS player as an MZ executable: a 32-byte header, then the image that DOS loads at CS:0000.
 * The image is linked at offset 0; the header has no relocations, since the code never names a
 * segment of its own. It needs no memory beyond the image and takes what DOS gives, as DOS
 * linkers write it (a maximum of 0 as well would have DOS load the program at the top of memory).
 *
 * Compiled code addresses memory through 32-bit offsets, but clang's 16-bit code reaches a global
 * by its absolute address with a 16-bit displacement, and the linker truncates what does not fit
 * without a word. So everything that code may name directly (code, constants, data, the stacks
 * that SP addresses, the start-up's state that the timer interrupt reaches through CS) lies in the
 * first 64 KB. Only what is larger (the player's image with the show's state) lies beyond, in
 * section .far_data, and the player reaches it through a pointer alone. */

ENTRY(dos_start)

MAIN_STACK_SIZE = 6144;
INTERRUPT_STACK_SIZE = 1024;
MZ_HEADER_SIZE = 32;

SECTIONS
{
  /* The header's fields in order: signature, bytes in the last 512-byte page, pages, relocations,
   * header paragraphs, minimum and maximum paragraphs beyond the image, SS, SP, checksum, IP, CS,
   * relocation table offset, overlay number. Its address lies outside the image; only its place
   * in the file counts. */
  .mz_header 0x200000 : AT(0) {
    SHORT(0x5A4D)
    SHORT(__file_size % 512)
    SHORT((__file_size + 511) / 512)
    SHORT(0)
    SHORT(MZ_HEADER_SIZE / 16)
    SHORT(0)
    SHORT(0xFFFF)
    SHORT(0)
    SHORT(__stack_top)
    SHORT(0)
    SHORT(dos_start)
    SHORT(0)
    SHORT(0x1C)
    SHORT(0)
    LONG(0)
  }

  .text 0 : AT(MZ_HEADER_SIZE) {
    KEEP(*(.text.entry))
    *(.text .text.*)
  }
  .rodata : {
    *(.rodata .rodata.*)
    *(.data.rel.ro .data.rel.ro.*)
  }
  /* Static constructors would need a caller: the program has none, and must keep it so. */
  .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
  .data : {
    *(.data .data.*)
  }
  /* Loaded as zeros with the image: DOS does not clear the memory it gives a program. */
  .bss : {
    *(.bss .bss.*)
    *(COMMON)
  }
  .stacks (NOLOAD) : ALIGN(16) {
    . += MAIN_STACK_SIZE;
    __stack_top = .;
    . += INTERRUPT_STACK_SIZE;
    __interrupt_stack_top = .;
  }
  __near_end = .;

  .far_data : ALIGN(16) {
    KEEP(*(.far_data))
  }

  __file_size = MZ_HEADER_SIZE + .;

  /DISCARD/ : {
    *(.comment)
    *(.note .note.*)
    *(.eh_frame .eh_frame_hdr)
    *(.llvm_addrsig)
  }
}

ASSERT(SIZEOF(.init_array) == 0, "the DOS player must have no static constructors")
ASSERT(__near_end <= 0x10000, "code, data and stacks must lie in the first 64 KB")
