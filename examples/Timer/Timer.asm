; Timer.asm: the timer 0 interrupt at work on a QX107.
;
; Timer 0 runs in 8-bit mode and interrupts the program at every overflow.
; The interrupt routine counts the overflows in TICKS. The main loop waits
; for eight of them, counts a "second" and lets the subroutine ReadPattern
; fetch the second's pattern from a table in program memory with TBLRD.
; Only instructions of the ZELTMicro16 family are used, so the program runs
; on every chip.

        #include "QX107.inc"

TICKS       equ     0x20            ; timer 0 overflows since the last second
SECONDS     equ     0x21            ; seconds counted by the main loop
PATTERN     equ     0x22            ; the table entry of the current second

            org     0x0000
            goto    Main

            org     0x0008          ; the timer 0 interrupt vector
TimerIsr:
            incf    TICKS, F, ACCESS
            bcf     INTCON, TMR0IF, ACCESS
            retfie  FAST            ; STATUS, BSR and W come back from the shadows

Main:
            clrf    TICKS, ACCESS
            clrf    SECONDS, ACCESS
            clrf    PATTERN, ACCESS
            clrf    TMR0L, ACCESS
            movlw   (1 << TMR0ON) | (1 << T08BIT)
            movwf   T0CON, ACCESS   ; timer 0 on, 8-bit mode
            movlw   (1 << GIE) | (1 << TMR0IE)
            movwf   INTCON, ACCESS  ; interrupts on

WaitForSecond:
            movf    TICKS, W, ACCESS
            sublw   7               ; C = 0 once TICKS exceeds 7
            btfsc   STATUS, C, ACCESS
            bra     WaitForSecond
            clrf    TICKS, ACCESS
            incf    SECONDS, F, ACCESS
            rcall   ReadPattern
            bra     WaitForSecond

; ReadPattern: PATTERN = Patterns[SECONDS mod 8], read from program memory.
ReadPattern:
            movf    SECONDS, W, ACCESS
            andlw   0x07
            addlw   low(Patterns)
            movwf   TBLPTRL, ACCESS
            movlw   high(Patterns)
            btfsc   STATUS, C, ACCESS
            addlw   1               ; the low byte carried into the high byte
            movwf   TBLPTRH, ACCESS
            movlw   upper(Patterns)
            movwf   TBLPTRU, ACCESS
            tblrd*
            movf    TABLAT, W, ACCESS
            movwf   PATTERN, ACCESS
            return

Patterns:
            db      0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80

            end
