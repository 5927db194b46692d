/* A tiny-model MZ executable: the header sets CS = SS = the PSP segment and
   IP = 0x100, as in a .COM, so the image needs no relocations. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

__header_size = 32;
__psp_paragraphs = 0x10;
__owned_paragraphs = 0x1000;          /* 64 KiB from the PSP on, no more */
__stack_top = 0xFFFC;
__stack_reserve = 0x800;
__psp_command_tail = 0x80;

SECTIONS
{
  .mz 0 : AT(0)
  {
    SHORT(0x5A4D)                                 /* "MZ" */
    SHORT(__file_size % 512)                      /* bytes in the last page */
    SHORT((__file_size + 511) / 512)              /* pages */
    SHORT(0)                                      /* relocations */
    SHORT(__header_size / 16)                     /* header paragraphs */
    SHORT(__extra_paragraphs)                     /* minimum allocation */
    SHORT(__extra_paragraphs)                     /* maximum allocation */
    SHORT(0xFFF0)                                 /* SS: load segment - 0x10 */
    SHORT(__stack_top)                            /* SP */
    SHORT(0)                                      /* checksum */
    SHORT(_start)                                 /* IP */
    SHORT(0xFFF0)                                 /* CS: load segment - 0x10 */
    SHORT(__header_size)                          /* relocation table */
    SHORT(0)                                      /* overlay */
    FILL(0)
    . = __header_size;
  }

  .image 0x100 : AT(__header_size)
  {
    KEEP(*(.text.dos_entry))
    *(.text .text.*)
    *(.rodata .rodata.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) .init_array))
    __init_array_end = .;
    *(.data .data.*)
  }
  __image_end = .;

  .bss (NOLOAD) : ALIGN(4)
  {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    __bss_end = .;
  }

  __file_size = __header_size + (__image_end - 0x100);
  __extra_paragraphs = __owned_paragraphs - __psp_paragraphs
                       - (__image_end - 0x100 + 15) / 16;

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.fini_array*) }
}

ASSERT(_start == 0x100, "_start must open the image")
ASSERT(__bss_end + __stack_reserve <= __stack_top, "the program does not fit in 64 KiB")
