; KLMOD.OBJ as an assembler writes it, its public PS2FLAG named at offset
; 2975: the names of the segments after the flag's own are the padding.
; Assembled from this folder as klmod.asm, the name its first record keeps.
global PS2FLAG
segment KLMOD_DATA public class=DATA
PS2FLAG: db 0
%assign i 10
%rep 40
segment PADDING_PADDING_PADDING_PADDING_PADDING_PADDING_PADDING%[i] public class=PAD
%assign i i+1
%endrep
