; The DOS player's start-up and its few routines that compiled code cannot be: the checks for a
; 386 and a VGA, the switch to flat real mode, the timer interrupt's entry, the calls of BIOS and
; DOS interrupts, and memcpy, memmove and memset.
;
; The program is one image linked at offset 0 and loaded by DOS at CS:0000 (an MZ executable with
; no relocations). Compiled code addresses everything through DS, ES and SS with 32-bit offsets
; from the program's load address CS x 16, so the data may be larger than 64 KB: the start-up
; gives DS, ES, FS, GS and SS a 4 GB limit (flat real mode). Their descriptor is 16-bit (B bit
; clear), so the stack still moves through SP, as the BIOS and DOS expect; the stacks therefore
; lie in the first 64 KB of the program (see dos.ld), and ESP's high word stays 0.
;
; Routines called from compiled code follow its convention (cdecl with 32-bit stack slots and
; 32-bit return addresses): arguments at [esp+4], [esp+8], ...; EAX returns; EBX, ESI, EDI and
; EBP are kept.

bits 16

; DS, ES, FS, GS and SS all loaded with the 16-bit register given.
%macro LOAD_DATA_SEGMENTS 1
        mov ds, %1
        mov es, %1
        mov fs, %1
        mov gs, %1
        mov ss, %1
%endmacro

extern dos_main
extern __stack_top
extern __interrupt_stack_top

; --------------------------------------------------------------------------------------------
section .text.entry progbits alloc exec

global dos_start
dos_start:
        ; DOS hands over with DS = ES = the PSP. Only 8086 instructions until the CPU is known.
        cpu 8086
        push cs
        pop ds
        mov [psp_segment], es

        ; An 8086 keeps FLAGS bits 12-15 set; a 286 in real mode keeps them clear.
        pushf
        pop ax
        mov cx, ax
        and ax, 0FFFh
        push ax
        popf
        pushf
        pop ax
        and ax, 0F000h
        cmp ax, 0F000h
        je .not_386
        mov ax, cx
        or ax, 0F000h
        push ax
        popf
        pushf
        pop ax
        test ax, 0F000h
        jz .not_386
        push cx
        popf

        cpu 386
        ; In virtual 8086 mode (under a memory manager such as EMM386) the switch below is not ours
        ; to make. SMSW shows the PE bit there too.
        smsw ax
        test al, 1
        jnz .virtual_8086

        ; INT 10h AX=1A00h: AL = 1Ah when the function exists; BL = 7 or 8 for a VGA.
        mov ax, 1A00h
        int 10h
        cmp al, 1Ah
        jne .no_vga
        cmp bl, 7
        je .vga
        cmp bl, 8
        jne .no_vga
.vga:
        ; The program's load address, and the linear address of its descriptor table.
        xor eax, eax
        mov ax, cs
        shl eax, 4
        mov [program_base], eax
        add eax, gdt
        mov [gdtr + 2], eax

        ; Flat real mode: protected mode for as long as it takes to load the 4 GB descriptor into
        ; the data and stack segment registers, then real mode again with their usual values.
        cli
        lgdt [gdtr]
        mov eax, cr0
        or al, 1
        mov cr0, eax
        jmp short .in_protected_mode
.in_protected_mode:
        mov bx, FLAT_DATA
        LOAD_DATA_SEGMENTS bx
        and al, 0FEh
        mov cr0, eax
        jmp short .in_real_mode
.in_real_mode:
        mov ax, cs
        LOAD_DATA_SEGMENTS ax
        mov esp, __stack_top
        sti

        cld

        ; Ctrl+C and Ctrl+Break are ignored: DOS would end the program with the timer interrupt
        ; still pointing into it. DOS puts its own handler back when the program ends.
        mov ax, 2523h
        mov dx, ignore_break
        int 21h

        call dword dos_main
        ; dos_main ends the process itself; should it return, the program ends here.
        mov ax, 4C00h
        int 21h

.not_386:
        mov dx, message_not_386
        jmp short .refuse
.virtual_8086:
        mov dx, message_virtual_8086
        jmp short .refuse
.no_vga:
        mov dx, message_no_vga
.refuse:
        mov ah, 09h
        int 21h
        mov ax, 4C01h
        int 21h

ignore_break:
        iret

message_not_386:      db 'This intro needs a 386 or better.', 13, 10, '$'
message_virtual_8086: db 'This intro needs real mode: start it without EMM386 or another memory manager.', 13, 10, '$'
message_no_vga:       db 'This intro needs a VGA adapter.', 13, 10, '$'

; The descriptor table: the null descriptor, then a data segment with base 0 and limit 4 GB
; (limit FFFFFh in 4 KB units), access 92h (present, writable data), flags 8Fh (4 KB granularity,
; B bit clear: a 16-bit stack through SP).
FLAT_DATA equ 8
        align 8
gdt:    dq 0
        dw 0FFFFh, 0
        db 0, 92h, 8Fh, 0
gdt_end:
gdtr:   dw gdt_end - gdt - 1
        dd 0

; The program's state that lives outside compiled code. It sits with the code in the first 64 KB,
; where the timer interrupt reaches it through CS.
        align 4
program_base:   dd 0          ; CS x 16: the linear address of offset 0
psp_segment:    dw 0
timer_hooked:   dw 0
bios_timer:     dd 0          ; the interrupt 08h vector found at hooking (offset, segment)
tick_call:      dd 0          ; the compiled handler and its argument
tick_context:   dd 0
interrupted_esp: dd 0
interrupted_ss:  dw 0

; --------------------------------------------------------------------------------------------
section .text

; uint32_t dos_program_base(void): the linear address of the program's offset 0.
global dos_program_base
dos_program_base:
        mov eax, [cs:program_base]
        o32 ret

; uint16_t dos_psp_segment(void): the segment of the program's PSP.
global dos_psp_segment
dos_psp_segment:
        movzx eax, word [cs:psp_segment]
        o32 ret

; Interrupt 08h, the timer's tick. The BIOS's handler runs first: it counts the tick at
; 0040:006Ch, calls interrupt 1Ch and acknowledges the interrupt controller; its IRET gives back
; the flags pushed here, so interrupts stay disabled. Then the compiled handler runs on a stack of
; its own, with the segment registers of compiled code: the tick may have interrupted the BIOS or
; DOS on theirs.
timer_interrupt:
        pushf
        call far [cs:bios_timer]
        push ds
        push es
        push fs
        push gs
        pushad
        mov [cs:interrupted_ss], ss
        mov [cs:interrupted_esp], esp
        mov ax, cs
        LOAD_DATA_SEGMENTS ax
        mov esp, __interrupt_stack_top
        cld
        mov eax, [tick_call]
        test eax, eax
        jz .done
        push dword [tick_context]
        call eax
        add esp, 4
.done:
        mov ss, [cs:interrupted_ss]
        mov esp, [cs:interrupted_esp]
        popad
        pop gs
        pop fs
        pop es
        pop ds
        iret

; void dos_set_tick_call(void (*call)(void*), void* context): from now on every tick calls
; call(context) after the BIOS's own handler; a null call puts the BIOS's vector back.
global dos_set_tick_call
dos_set_tick_call:
        push ebx
        mov eax, [esp + 8]
        mov edx, [esp + 12]
        pushf
        cli
        mov [tick_call], eax
        mov [tick_context], edx
        popf
        test eax, eax
        jz .unhook
        cmp word [timer_hooked], 0
        jne .done
        ; INT 21h AX=3508h: the current vector in ES:BX; AX=2508h: DS:DX becomes the vector.
        push es
        mov ax, 3508h
        int 21h
        mov [bios_timer], bx
        mov [bios_timer + 2], es
        pop es
        mov ax, 2508h
        mov dx, timer_interrupt
        int 21h
        mov word [timer_hooked], 1
        jmp short .done
.unhook:
        cmp word [timer_hooked], 0
        je .done
        push ds
        mov ax, 2508h
        lds dx, [bios_timer]
        int 21h
        pop ds
        mov word [timer_hooked], 0
.done:
        pop ebx
        o32 ret

; Interrupt calls: void dos_int10(DosRegisters*), dos_int16, dos_int21. The registers are loaded
; from the structure (its layout is DosRegisters in real_mode.hpp), the interrupt runs, and the
; registers and flags it leaves are stored back. DS and ES are restored afterwards.
R_EAX   equ 0
R_EBX   equ 4
R_ECX   equ 8
R_EDX   equ 12
R_ESI   equ 16
R_EDI   equ 20
R_EBP   equ 24
R_DS    equ 28
R_ES    equ 30
R_FLAGS equ 32

%macro INTERRUPT_CALL 2
global %1
%1:
        push ebp
        push ebx
        push esi
        push edi
        mov ebp, [esp + 20]
        push ebp
        mov eax, [ebp + R_EAX]
        mov ebx, [ebp + R_EBX]
        mov ecx, [ebp + R_ECX]
        mov edx, [ebp + R_EDX]
        mov esi, [ebp + R_ESI]
        mov edi, [ebp + R_EDI]
        push word [ebp + R_DS]
        push word [ebp + R_ES]
        mov ebp, [ebp + R_EBP]
        pop es
        pop ds
        int %2
        push ebp
        push ds
        push es
        pushf
        mov bp, cs
        mov ds, bp
        mov es, bp
        cld
        mov ebp, [esp + 10]
        mov [ebp + R_EAX], eax
        mov [ebp + R_EBX], ebx
        mov [ebp + R_ECX], ecx
        mov [ebp + R_EDX], edx
        mov [ebp + R_ESI], esi
        mov [ebp + R_EDI], edi
        pop word [ebp + R_FLAGS]
        pop word [ebp + R_ES]
        pop word [ebp + R_DS]
        pop dword [ebp + R_EBP]
        add esp, 4
        pop edi
        pop esi
        pop ebx
        pop ebp
        o32 ret
%endmacro

INTERRUPT_CALL dos_int10, 10h
INTERRUPT_CALL dos_int16, 16h
INTERRUPT_CALL dos_int21, 21h

; void* memmove(void* dst, const void* src, size_t n), and memcpy, the same routine: backward
; byte by byte when dst lies inside the source, else forward, doublewords and then the odd bytes.
global memcpy
global memmove
memcpy:
memmove:
        push edi
        push esi
        mov edi, [esp + 12]
        mov esi, [esp + 16]
        mov ecx, [esp + 20]
        mov eax, edi
        sub eax, esi
        cmp eax, ecx
        jb .backward
        mov edx, ecx
        shr ecx, 2
        a32 rep movsd
        mov ecx, edx
        and ecx, 3
        a32 rep movsb
        jmp short .done
.backward:
        lea esi, [esi + ecx - 1]
        lea edi, [edi + ecx - 1]
        std
        a32 rep movsb
        cld
.done:
        mov eax, [esp + 12]
        pop esi
        pop edi
        o32 ret

; void* memset(void* dst, int c, size_t n)
global memset
memset:
        push edi
        mov edi, [esp + 8]
        movzx eax, byte [esp + 12]
        mov ecx, [esp + 16]
        imul eax, eax, 01010101h
        mov edx, ecx
        shr ecx, 2
        a32 rep stosd
        mov ecx, edx
        and ecx, 3
        a32 rep stosb
        mov eax, [esp + 8]
        pop edi
        o32 ret
