; Tight decrement-and-branch loop: 256 passes of DECFSZ/BRA per outer
; iteration. The outer iterations are counted in data memory 0x000-0x002
; (24 bits, little-endian) and the program ends at `done` (0x0100) after
; ITERATIONS_HIGH * 65536 iterations.
;
; Instruction count up to the arrival at `done`, all standard instructions:
;   setup 5 (GOTO, 4 x CLRF)
;   each iteration 518: inner loop 255 * 2 + 1, count 4, MOVLW, CPFSEQ, BRA
;   the last iteration skips its BRA and takes the GOTO to `done` instead:
;   total = 518 * N + 5
        list    p=18f452
        radix   dec
        errorlevel -302                 ; SFRs are reached through the access bank
        config  WDT = OFF, LVP = OFF, OSC = HS

ITERATIONS_HIGH equ 2           ; N = 2 * 65536 = 131072 iterations
COUNT0  equ     0x00
COUNT1  equ     0x01
COUNT2  equ     0x02
INNER   equ     0x10

        org     0x0000
        goto    start

        org     0x0020
start:
        clrf    COUNT0, A
        clrf    COUNT1, A
        clrf    COUNT2, A
        clrf    INNER, A
loop:
        decfsz  INNER, F, A
        bra     loop
        incf    COUNT0, F, A
        movlw   0
        addwfc  COUNT1, F, A
        addwfc  COUNT2, F, A
        movlw   ITERATIONS_HIGH
        cpfseq  COUNT2, A
        bra     loop
        goto    done

        org     0x0100
done:
        bra     done

        end
