; A mix of ALU, bit, call/return, table-read, indirect (INDF0) and MOVFF
; instructions. Each iteration of `loop` executes the same instructions; the
; iterations are counted in data memory 0x000-0x002 (24 bits, little-endian)
; and the program ends at `done` (0x0200) after ITERATIONS_HIGH * 65536
; iterations. Needs the extended instructions (BTG, SWAPF, LFSR, MOVFF).
;
; Instruction count up to the arrival at `done`:
;   setup 5 (GOTO, 3 x CLRF, LFSR)
;   each iteration 40 (see the counts at the right); the last one skips
;   its BRA and takes the GOTO to `done` instead: total = 40 * N + 5
; File registers stay below 0x50, where every access-bank map agrees.
        list    p=18f452
        radix   dec
        errorlevel -302                 ; SFRs are reached through the access bank
        config  WDT = OFF, LVP = OFF, OSC = HS

ITERATIONS_HIGH equ 20          ; N = 20 * 65536 = 1310720 iterations
COUNT0  equ     0x00
COUNT1  equ     0x01
COUNT2  equ     0x02
TBLPTRL equ     0xFF6
TBLPTRH equ     0xFF7
TBLPTRU equ     0xFF8
TABLAT  equ     0xFF5
INDF0   equ     0xFEF

        org     0x0000
        goto    start

        org     0x0020
start:
        clrf    COUNT0, A
        clrf    COUNT1, A
        clrf    COUNT2, A
        lfsr    0, 0x100
loop:
        movlw   0x37                    ; ALU: 9
        addwf   0x20, F, A
        xorwf   0x21, F, A
        rlcf    0x22, F, A
        subwf   0x23, W, A
        andlw   0x0F
        iorwf   0x24, F, A
        comf    0x27, F, A
        swapf   0x28, F, A
        bsf     0x25, 3, A              ; bits: 4 executed (bit 7 of 0x25 stays
        bcf     0x25, 3, A              ; clear, so BTFSC always skips the NOP)
        btg     0x25, 0, A
        btfsc   0x25, 7, A
        nop
        rcall   add_one                 ; call/return: 5 (RCALL, INCF,
        call    literal                 ; RETURN, CALL, RETLW)
        movlw   low(table)              ; table read: 9
        movwf   TBLPTRL, A
        movlw   high(table)
        movwf   TBLPTRH, A
        clrf    TBLPTRU, A
        tblrd*+
        movf    TABLAT, W, A
        tblrd*+
        addwf   TABLAT, W, A
        movwf   INDF0, A                ; indirect: 3
        incf    INDF0, F, A
        movf    INDF0, W, A
        movff   0x100, 0x101            ; MOVFF: 3
        movff   INDF0, 0x102
        movff   0x102, 0x29
        incf    COUNT0, F, A            ; count and loop: 7
        movlw   0
        addwfc  COUNT1, F, A
        addwfc  COUNT2, F, A
        movlw   ITERATIONS_HIGH
        cpfseq  COUNT2, A
        bra     loop
        goto    done

add_one:
        incf    0x26, F, A
        return

literal:
        retlw   0x5A

table:
        db      0x12, 0x34

        org     0x0200
done:
        bra     done

        end
