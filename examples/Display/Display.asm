; Display.asm: the ADC result shown on the LCD of a QX101.
;
; The main loop copies the 24-bit ADC result (ADCRH, ADCRM, ADCRL) and writes
; it as six hexadecimal digits into display RAM: through the segment map
; (Cfg/Register/QX101.sc) the byte at DISP_RAM + n drives digit n + 1, bit 0
; segment A up to bit 6 segment G. The seven-segment codes come from a table
; in program memory. The symbol "RUN" is lit while the loop runs. The program
; uses MOVFF, LFSR and SWAPF, instructions of the ZELTMicro16C family.

        #include "QX101.inc"

SAMPLE      equ     0x20            ; 3 bytes: a copy of the ADC result, high byte first
COUNT       equ     0x23            ; bytes left to show

            org     0x0000
            goto    Main

            org     0x0008
            retfie  FAST            ; no interrupt is enabled

Main:
            movlw   (1 << 2)        ; bit 2 of the symbol byte: L3, "RUN"
            movwf   DISP_SYMBOLS, ACCESS

ShowResult:
            movff   ADCRH, SAMPLE   ; copy first, so that all digits show one result
            movff   ADCRM, SAMPLE + 1
            movff   ADCRL, SAMPLE + 2
            lfsr    0, DISP_RAM     ; FSR0: the next digit, leftmost first
            lfsr    1, SAMPLE       ; FSR1: the next result byte
            movlw   3
            movwf   COUNT, ACCESS
NextByte:
            swapf   INDF1, W, ACCESS
            rcall   ShowDigit       ; high nibble
            movf    INDF1, W, ACCESS
            rcall   ShowDigit       ; low nibble
            incf    FSR1L, F, ACCESS
            decfsz  COUNT, F, ACCESS
            bra     NextByte
            bra     ShowResult

; ShowDigit: the digit FSR0 points at shows the low nibble of W; FSR0 moves on.
ShowDigit:
            andlw   0x0F
            addlw   low(Segments)
            movwf   TBLPTRL, ACCESS
            movlw   high(Segments)
            btfsc   STATUS, C, ACCESS
            addlw   1
            movwf   TBLPTRH, ACCESS
            clrf    TBLPTRU, ACCESS
            tblrd*
            movff   TABLAT, INDF0
            incf    FSR0L, F, ACCESS
            return

; Seven-segment codes of 0-9 and A-F: bit 0 segment A ... bit 6 segment G.
Segments:
            db      0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07
            db      0x7F, 0x6F, 0x77, 0x7C, 0x39, 0x5E, 0x79, 0x71

            end
