; Timer 0 running in 8-bit mode with its interrupt enabled while the main
; program runs the decrement-and-branch loop of tight_loop.asm. The interrupt
; routine counts its calls in 0x003-0x005; the main loop counts its
; iterations in 0x000-0x002 (both 24 bits, little-endian) and ends at `done`
; (0x0100) after ITERATIONS_HIGH * 65536 iterations.
;
; Instruction count up to the arrival at `done`:
;   setup 13 (GOTO, 7 x CLRF, MOVLW, MOVWF, CLRF, MOVLW, MOVWF)
;   each main iteration 518; the last one skips its BRA and takes the GOTO
;   to `done` instead
;   each interrupt 6 (the entry itself executes nothing)
;   total = 518 * N + 13 + 6 * interrupts
        list    p=18f452
        radix   dec
        errorlevel -302                 ; SFRs are reached through the access bank
        config  WDT = OFF, LVP = OFF, OSC = HS

ITERATIONS_HIGH equ 1           ; N = 65536 iterations
COUNT0  equ     0x00
COUNT1  equ     0x01
COUNT2  equ     0x02
IRQ0    equ     0x03
IRQ1    equ     0x04
IRQ2    equ     0x05
INNER   equ     0x10
T0CON   equ     0xFD5
TMR0L   equ     0xFD6
INTCON  equ     0xFF2
TMR0IF  equ     2

        org     0x0000
        goto    start

        org     0x0008
interrupt:
        incf    IRQ0, F, A
        movlw   0
        addwfc  IRQ1, F, A
        addwfc  IRQ2, F, A
        bcf     INTCON, TMR0IF, A
        retfie  1                       ; fast return: restores W, STATUS and BSR

        org     0x0020
start:
        clrf    COUNT0, A
        clrf    COUNT1, A
        clrf    COUNT2, A
        clrf    IRQ0, A
        clrf    IRQ1, A
        clrf    IRQ2, A
        clrf    INNER, A
        movlw   0xC8                    ; TMR0ON, 8-bit, no prescaler
        movwf   T0CON, A
        clrf    TMR0L, A
        movlw   0xA0                    ; GIE, TMR0IE
        movwf   INTCON, A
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
